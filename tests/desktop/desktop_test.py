"""The real program on a real desktop under one set-up: an X server of its own
(Xvfb) under openbox, xfwm4, KWin, mutter, icewm, fluxbox, fvwm, ctwm, twm or no window manager,
or mutter as a headless Wayland compositor with XWayland. Input is real X input
(XTest through xdotool), closing is the window manager's own (Alt+F4, or its
close request where the compositor takes no X keys), positions and stacking are
read from the X server, and the grades are read as a screen reader reads them,
from the accessibility bus.

Every check holds strictly under every set-up it applies to; what a window
manager does whatever a program asks is stated as a fact of that set-up
(MINIMISES_ANY_LESSON), so a change either way turns the run red. Input given
right after a closing comes at gaps the X server stamps (GAPS) and is checked
to have come at them.

Run: desktop_test.py SETUP PROGRAM [--screenshots DIR] [unittest arguments, such as -k PATTERN]
"""

import argparse
import glob
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

from Xlib import X, Xatom, Xutil, display, error
from Xlib.protocol import event as xevent

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import accessibility_bus  # noqa: E402
from bus_reader import Reader  # noqa: E402
import timed_input  # noqa: E402
import waiting  # noqa: E402
import x_session  # noqa: E402

SETUP = PROGRAM = SCREENSHOTS = None
SCREEN = (1280, 1024)
MAIN = "Функции обработки символьных переменных"
CODES = "Коды  символов"
ABOUT = "About"
LESSONS = ["LEN( )", "LEFT$( )", "RIGHT$( )", "MID$( )", "INSTR( )", "CHR$( )", "ASC( )", "STR$( )", "VAL( )"]
BUTTON_FACE = (0xD4, 0xD0, 0xC8)
TIMEOUT = 15
# How long a learner's input may take to show its effect; a check that fails waits this long.
OUTCOME = 8
# A learner's gaps after a closing input: the next input this many milliseconds after it,
# by the X server's clock. Input given at once (0 ms) is measured by bench/desktop/type_ahead.py.
GAPS = (20, 50, 200)
WAYLAND = {"mutter-wayland"}
# The X11 window managers that composite the screen themselves, with the root property
# each sets once its compositor's scene runs, if the compositing selection says too little.
COMPOSITING = {"kwin": "_KDE_WINDOW_HIGHLIGHT", "mutter": None}

# What a window manager does whatever the program's hints ask, measured with the hints
# tried: the checks hold these as facts of the set-up, so a window manager that changes
# turns them red. openbox lets no Motif hint remove a button; KWin offers to minimise any
# normal window; fvwm lists minimise among a lesson's allowed actions although its Motif
# function hints leave minimise out.
MINIMISES_ANY_LESSON = {"openbox", "kwin", "fvwm"}
# fvwm lists maximising (both ways) among every window's actions whatever its size hints and
# Motif functions ask; it keeps a fixed-size window's size and moves it to the top-left.
MAXIMISES_ANY_WINDOW = {"fvwm"}
# twm speaks no EWMH: it names no check window and keeps no client list and no active
# window, and has no task bar; it frames every window, and Alt+F4 reaches the program.
NO_EWMH = {name for name in x_session.WINDOW_MANAGERS if not x_session.NAMES_ITSELF(name)}
# Title bars with a close button, which asks the window manager to close the window
# (_NET_CLOSE_WINDOW, as the suite sends it): ctwm and twm draw iconify and resize buttons
# only, and neither lists the request.
CLOSE_BUTTON = lambda setup: setup not in ("none", "ctwm", "twm")


class Desktop:
    """A display of its own with the set-up's window manager (or compositor)."""

    def __init__(self, setup, monitors=None):
        self.started = x_session.Started()
        self.events = []
        self.program = None  # the program under test, once started
        self.reports_active = None  # whether the program reports a window active, once it runs
        self.compositor = None  # a Wayland compositor started, with its own X server
        self.runtime = tempfile.TemporaryDirectory(prefix="lintaro-desktop-")
        os.chmod(self.runtime.name, 0o700)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "SESSION_MANAGER",
                                 "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY")}
        # Configuration and caches are the run's (tests/support/in_private_home.sh): the first
        # check of a run meets them empty. Measured: with an empty cache for every check,
        # mutter's headless Wayland session failed the checks of keys right after a lesson or
        # the code table closed in 2 of 2 runs, and passed with the run's cache.
        self.env.update(XDG_RUNTIME_DIR=self.runtime.name, HOME=self.runtime.name, LC_ALL="C.UTF-8")
        self.managed = setup != "none"
        self.ewmh = self.managed and setup not in NO_EWMH
        if setup in WAYLAND:
            self.start_wayland_compositor()
        elif monitors:
            self.env["DISPLAY"] = x_session.start_x_with_monitors(self.start, self.runtime.name, monitors)
        else:
            self.env["DISPLAY"] = x_session.start_xvfb(self.start, SCREEN, "-br", timeout=TIMEOUT)
        self.x = display.Display(self.env["DISPLAY"])
        self.input = timed_input.TimedInput(self.env["DISPLAY"])
        self.root = self.x.screen().root
        self.root.change_attributes(event_mask=X.PropertyChangeMask | X.SubstructureNotifyMask)
        if setup in x_session.WINDOW_MANAGERS:
            x_session.start_window_manager(setup, self.start, self.env)
        if self.ewmh:
            self.wait_for(lambda: self.root_property("_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW), "window manager")
        if self.managed:
            self.wait_until_managing()
        if setup in COMPOSITING:
            self.wait_until_compositing(setup)

    def start_wayland_compositor(self, attempts=3):
        """mutter on its headless back end with one 1280x1024 monitor; it starts XWayland
        itself, names its display in its log and keeps the X authority in the runtime folder.
        Measured: mutter takes the first display number without a lock file and ends when its
        socket is left over from a server that died ("Failed to bind to /tmp/.X11-unix/X51:
        Address already in use"); as an X server does at start, such a socket that no one
        listens on and no lock file claims is removed, and mutter is started again."""
        for attempt in range(attempts):
            log = os.path.join(self.runtime.name, "mutter-%d.log" % attempt)
            with open(log, "wb") as out:
                compositor = self.start(
                    ["dbus-run-session", "--", "mutter", "--headless", "--wayland", "--sm-disable",
                     "--virtual-monitor", "%dx%d" % SCREEN, "--wayland-display=lintaro-wayland-%d" % attempt],
                    stdout=out, stderr=subprocess.STDOUT, env=dict(self.env, NO_AT_BRIDGE="1", GTK_A11Y="none"))

            def x_display():
                with open(log, encoding="utf-8", errors="replace") as text:
                    found = re.search(r"Using public X11 display (:\d+)", text.read())
                authority = glob.glob(os.path.join(self.runtime.name, ".mutter-Xwaylandauth.*"))
                if not (found and authority) and compositor.poll() is not None:
                    return "ended"
                return found and authority and (found.group(1), authority[0])
            named = waiting.wait_until(x_display, "mutter's X server", TIMEOUT)
            if named != "ended":
                break
            with open(log, encoding="utf-8", errors="replace") as text:
                told = text.read()
            if attempt == attempts - 1 or not remove_stale_x_socket(told):
                raise RuntimeError("mutter ended before naming its X server:\n" + told[-2000:])
        self.compositor = compositor
        self.env["DISPLAY"], self.env["XAUTHORITY"] = named
        self.env["WAYLAND_DISPLAY"] = "lintaro-wayland-%d" % attempt
        os.environ["XAUTHORITY"] = self.env["XAUTHORITY"]

    def wait_until_managing(self):
        """A window manager names itself before it has grabbed its keys; once it has managed a
        window of ours, its event loop runs and Alt+F4 reaches it. A window mapped before the
        window manager took over is mapped again."""
        probe = self.root.create_window(0, 0, 10, 10, 0, self.x.screen().root_depth)
        probe.set_wm_name("probe")
        probe.set_wm_class("probe", "Probe")
        # twm has the user place a window that comes with no position of its own, and grabs
        # the server meanwhile.
        probe.set_wm_normal_hints(flags=Xutil.USPosition, x=0, y=0)
        if self.ewmh:
            listed = lambda: probe.id in (self.root_property("_NET_CLIENT_LIST", Xatom.WINDOW) or [])
        else:  # framed: the probe's frame is among the root's children
            frame = lambda: probe.query_tree().parent
            listed = lambda: frame().id != self.root.id
        deadline = time.monotonic() + TIMEOUT
        while not listed():
            probe.unmap()
            probe.map()
            self.x.flush()
            try:
                self.wait_for(listed, "the window manager to manage a window", timeout=0.5)
            except AssertionError:
                if time.monotonic() > deadline:
                    raise
        if not self.ewmh:
            framing = frame()
            listed = lambda: framing.id in [child.id for child in self.root.query_tree().children]
        probe.destroy()
        self.x.flush()
        self.wait_for(lambda: not listed(), "the window manager to let the window go")
        # Measured: on a fresh server openbox missed a first keystroke of Alt+F4 in 4 of 24
        # sessions, and none in 16 once one key had been pressed before. A lone Shift does nothing.
        self.keys("shift")

    def wait_until_compositing(self, setup):
        """A compositing window manager names itself before its compositor runs; a learner's
        desktop is composited before any program starts. Measured on two loaded cores: KWin's
        compositor came up seconds after its name, while the program was already running, and
        the keys sent meanwhile were lost. The compositor owns the screen's _NET_WM_CM_S0
        selection; KWin claims it before its scene runs, and its highlight effect names itself
        on the root once the scene does."""
        selection = self.atom("_NET_WM_CM_S%d" % self.x.get_default_screen())
        owner = lambda: getattr(self.x.get_selection_owner(selection), "id", X.NONE)
        last = COMPOSITING[setup]
        scene = lambda: last is None or self.property(self.root, last, X.AnyPropertyType) is not None
        self.wait_for(lambda: owner() != X.NONE and scene(), "the compositor to run")

    def start(self, command, **options):
        options.setdefault("env", getattr(self, "env", None))
        return self.started(command, **options)

    def close(self):
        self.input.close()
        self.x.close()
        # Measured: mutter, stopped, left the lock files and sockets of both X displays it took.
        locks = x_session.x_locks_of(self.compositor.pid) if self.compositor else {}
        self.started.stop_all()
        x_session.remove_x_files_left(locks)
        # Measured: xfwm4's settings daemon, stopped with the window manager, now and then
        # still wrote its files while the folder was removed.
        try:
            self.runtime.cleanup()
        except OSError:
            shutil.rmtree(self.runtime.name, ignore_errors=True)

    def atom(self, name):
        return self.x.intern_atom(name)

    def property(self, window, name, kind):
        try:
            value = window.get_full_property(self.atom(name), kind)
        except error.BadWindow:
            return None
        return value.value if value else None

    def root_property(self, name, kind):
        return self.property(self.root, name, kind)

    def drain(self):
        while self.x.pending_events():
            self.events.append(self.x.next_event())

    def wait_for(self, predicate, what, timeout=TIMEOUT):
        """Waits for X events (and accessibility events) until predicate holds."""
        def between():
            self.drain()
            if READER:
                READER.pump()
            if self.program is not None and self.program.poll() is not None:
                raise AssertionError("the program %s while waiting for %s" % (self.program.status(), what))
        first_event = len(self.events)

        def holds():
            between()
            return predicate()
        return waiting.wait_until(holds, what, timeout, idle=self.idle, seen=lambda: self.report(first_event))

    def idle(self, seconds):
        select.select([self.x.fileno()], [], [], seconds)

    def report(self, first_event=0):
        """The windows shown, the X events since first_event and the program's state and output."""
        windows = ", ".join("%r (0x%x)" % (name, window.id) for name, window in sorted(self.top_levels().items()))
        lines = ["windows shown: %s" % (windows or "none"), "active: %r" % self.active_name()]
        events = self.events[first_event:]
        lines.append("X events meanwhile: %d%s" % (len(events), ", the last ones:" if events else ""))
        lines += ["  " + self.describe(event) for event in events[-12:]]
        if self.program is not None:
            lines.append(self.program.report())
        return "\n".join(lines)

    def describe(self, event):
        text = type(event).__name__
        window = getattr(event, "window", None)
        if window is not None and not isinstance(window, int):
            text += " 0x%x" % window.id
        if isinstance(event, xevent.PropertyNotify):
            text += " " + self.x.get_atom_name(event.atom)
        if isinstance(event, (xevent.KeyPress, xevent.KeyRelease)):
            text += " key %d, state 0x%x" % (event.detail, event.state)
        return text

    def window_object(self, window_id):
        return self.x.create_resource_object("window", window_id)

    def name_of(self, window):
        for name, kind in (("_NET_WM_NAME", self.atom("UTF8_STRING")), ("WM_NAME", Xatom.STRING)):
            value = self.property(window, name, kind)
            if value:
                return value.decode("utf-8", "replace") if isinstance(value, bytes) else value
        return None

    def ours(self, window):
        """Whether the window is one of the program's own top-level windows."""
        try:
            wm_class = window.get_wm_class()
        except error.BadWindow:
            return False
        return wm_class is not None and wm_class[1] == "Lintaro" and self.name_of(window) is not None

    def client_of(self, window):
        """The program's window inside a frame (or the window itself with no window manager)."""
        if self.ours(window):
            return window
        try:
            children = window.query_tree().children
        except error.BadWindow:
            return None
        for child in children:
            found = self.client_of(child)
            if found:
                return found
        return None

    def top_levels(self):
        """The program's viewable windows by name, bottom to top in the X server's stacking."""
        result = {}
        for frame in self.root.query_tree().children:
            try:
                if frame.get_attributes().map_state != X.IsViewable:
                    continue
            except error.BadWindow:
                continue
            client = self.client_of(frame)
            if client:
                result.setdefault(self.name_of(client), client)
        return result

    def window(self, name, timeout=OUTCOME):
        return self.wait_for(lambda: self.top_levels().get(name), "window " + name, timeout)

    def gone(self, name, timeout=OUTCOME):
        self.wait_for(lambda: name not in self.top_levels(), "window %s to close" % name, timeout)

    def named_ancestor(self, window):
        try:
            while window is not None and not isinstance(window, int):
                if self.ours(window):
                    return self.name_of(window)
                tree = window.query_tree()
                window = tree.parent if tree.parent and tree.parent != self.root else None
        except error.BadWindow:  # went away while looked at
            pass
        return None

    def active_name(self):
        """The window that has the keyboard; under a window manager also the one it calls active."""
        focused = self.named_ancestor(self.x.get_input_focus().focus)
        active = self.root_property("_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        if not self.ewmh:
            return focused
        named = self.named_ancestor(self.window_object(active[0])) if active and active[0] else None
        return named if named == focused else None

    def wait_active(self, name, timeout=OUTCOME):
        """Until the window is active for the X server and the window manager, and the program
        reports it active to screen readers: only then does it act on the keys it gets
        (measured: an Alt sent before that did not open the menu bar under icewm on two loaded cores)."""
        reported = self.reports_active or (lambda name: True)
        self.wait_for(lambda: self.active_name() == name and reported(name),
                      "%s to be active (is %s; the program reports it active: %s)"
                      % (name, self.active_name(), reported(name)), timeout)

    def stacking(self):
        """The program's windows by name, bottom to top, as the X server stacks their frames.
        (icewm and fluxbox never update _NET_CLIENT_LIST_STACKING, even for plain X windows.)"""
        return list(self.top_levels())

    def wm_state(self, window):
        value = self.property(window, "WM_STATE", self.atom("WM_STATE"))
        return value[0] if value else None

    def frame_of(self, window):
        """The window the window manager put the program's window in, the child of the root."""
        while True:
            parent = window.query_tree().parent
            if parent == self.root or parent.id == self.root.id:
                return window
            window = parent

    def outer_frame(self, window):
        """The outer frame as the X server has it: the frame window with its border."""
        geometry = self.frame_of(window).get_geometry()
        border = geometry.border_width
        return (geometry.x, geometry.y, geometry.width + 2 * border, geometry.height + 2 * border)

    def to_root(self, window, x, y):
        return self.root.translate_coords(window, x, y)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), env=self.env, check=True)

    def keys(self, *keys):
        self.xdotool("key", "--delay", "20", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def click(self, window, x, y):
        """A left click at (x, y) inside the window's client area."""
        point = self.to_root(window, x, y)
        self.xdotool("mousemove", str(point.x), str(point.y), "click", "1")

    def close_keys(self):
        """What closes the active window from the keyboard, as xdotool words; None where the
        compositor takes no X keys (XWayland's XTest input stays inside the X server)."""
        return None if SETUP in WAYLAND else ["key", "alt+F4"]

    def close_active(self):
        """The window manager's close: Alt+F4; its close request where it takes no X keys;
        WM_DELETE_WINDOW with no window manager, where the learner has nothing that closes."""
        if self.managed and self.close_keys():
            self.xdotool(*self.close_keys())
        elif self.managed:
            self.request_close(self.top_levels()[self.active_name()])
        else:
            self.send_delete(self.top_levels()[self.active_name()])

    def request_close(self, window):
        """_NET_CLOSE_WINDOW, as a task bar's or title bar's close asks the window manager."""
        message = xevent.ClientMessage(window=window, client_type=self.atom("_NET_CLOSE_WINDOW"),
                                       data=(32, [X.CurrentTime, 2, 0, 0, 0]))
        self.root.send_event(message, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.x.flush()

    def send_delete(self, window):
        message = xevent.ClientMessage(window=window, client_type=self.atom("WM_PROTOCOLS"),
                                       data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(message)
        self.x.flush()

    def activate(self, window):
        """What a task-bar click does: asks the window manager to activate the window."""
        self.xdotool("windowactivate", str(window.id))

    def minimise(self, window):
        self.xdotool("windowminimize", str(window.id))

    def move(self, window, x, y):
        if self.managed:
            self.xdotool("windowmove", str(window.id), str(x), str(y))
        else:
            window.configure(x=x, y=y)
            self.x.flush()

    def pixels(self, rect):
        x, y, width, height = rect
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        return [[(data[(row * width + col) * 4 + 2], data[(row * width + col) * 4 + 1], data[(row * width + col) * 4])
                 for col in range(width)] for row in range(height)]

    def shown_points(self, window, points):
        """The points (x, y) of the window around which the screen shows the window's own pixels."""
        if SETUP in WAYLAND:  # XWayland's root window holds no image of its windows
            return points
        geometry = window.get_geometry()
        origin = self.to_root(window, 0, 0)
        screen = self.root.get_image(origin.x, origin.y, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data
        own = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data
        def around(data, x, y):  # the red, green and blue bytes of the 5x5 pixels around (x, y)
            starts = [(row * geometry.width + x - 2) * 4 for row in range(y - 2, y + 3)]
            return [data[start:start + 20][colour::4] for start in starts for colour in range(3)]
        return [(x, y) for x, y in points if around(screen, x, y) == around(own, x, y)]

    def screenshot(self, name):
        if not SCREENSHOTS or SETUP in WAYLAND:  # XWayland's root window holds no image of its windows
            return
        os.makedirs(SCREENSHOTS, exist_ok=True)
        width, height = self.root.get_geometry().width, self.root.get_geometry().height
        data = self.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        rows = b"".join(b"\0" + rgb[row * width * 3:(row + 1) * width * 3] for row in range(height))
        def chunk(kind, body):
            return (len(body).to_bytes(4, "big") + kind + body
                    + zlib.crc32(kind + body).to_bytes(4, "big"))
        header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
        with open(os.path.join(SCREENSHOTS, "%s-%s.png" % (SETUP, name)), "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
                      + chunk(b"IEND", b""))


def remove_stale_x_socket(log):
    """Whether the log says the X socket mutter chose was taken; such a socket that no server
    holds is removed (a server that took the number meanwhile keeps it, so the next start picks
    another)."""
    found = re.search(r"Failed to bind to /tmp/\.X11-unix/X(\d+): Address already in use", log)
    if found:
        x_session.remove_stale_x_files(int(found.group(1)))
    return bool(found)


READER = None


def centred(area, outer):
    """The position rule: integer division, never before the area's top-left (the desktop's here)."""
    x, y, width, height = area
    return (max(0, x + (width - outer[2]) // 2), max(0, y + (height - outer[3]) // 2))


class NoDesktopTest(unittest.TestCase):
    """Without any display to show on, one line and status 1, never Qt's abort."""

    def test_no_display_gives_one_line_and_status_1(self):
        with tempfile.TemporaryDirectory() as runtime:
            base = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
            base["XDG_RUNTIME_DIR"] = runtime
            socket = os.path.join(runtime, "wayland-0")
            cases = (
                ("nothing set", {}, "no X11 or Wayland display was found (DISPLAY is not set; no Wayland socket at %s)"
                 % socket),
                ("xcb asked for, no server", {"QT_QPA_PLATFORM": "xcb", "DISPLAY": ":9999"},
                 "no display was found for QT_QPA_PLATFORM=xcb (no X server answers on DISPLAY=:9999)"),
                ("wayland asked for, no compositor", {"QT_QPA_PLATFORM": "wayland"},
                 "no display was found for QT_QPA_PLATFORM=wayland (no Wayland socket at %s)" % socket))
            for name, extra, told in cases:
                with self.subTest(name):
                    run = subprocess.run([PROGRAM], env=dict(base, **extra), capture_output=True, text=True,
                                         timeout=TIMEOUT)
                    self.assertEqual(run.returncode, 1)
                    self.assertEqual(run.stderr.splitlines()[-1:], ["Lintaro needs a graphical desktop: " + told])


class RealDesktopTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(SETUP)
        self.addCleanup(self.desktop.close)

    def launch(self, arguments=(), **env):
        environment = dict(self.desktop.env, DBUS_SESSION_BUS_ADDRESS=BUS_ADDRESS, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           **env)
        self.desktop.drain()
        self.desktop.events.clear()
        self.program = self.desktop.program = waiting.WatchedProgram(
            [PROGRAM] + list(arguments), os.path.join(self.desktop.runtime.name, "program.log"), env=environment)
        self.addCleanup(self.program.stop)
        self.cells = None
        self.desktop.reports_active = self.reports_active
        self.main = self.desktop.window(MAIN, TIMEOUT)
        self.desktop.wait_active(MAIN, TIMEOUT)
        return self.main

    # --- what a screen reader reads

    def accessible_app(self):
        return self.desktop.wait_for(lambda: READER.find_application(pid=self.program.process.pid), "the program on the accessibility bus")

    def grade_cells(self):
        """The nine grade cells and the average as accessible objects, found once per run."""
        if self.cells is None:
            main = self.desktop.wait_for(lambda: READER.child_window(self.accessible_app(), MAIN), "the main window's tree")
            # An empty cell has no name (flat review would read it), so the cells
            # are found as what they are: the labels with a text, after the
            # introduction, in the order of the lessons and then the average.
            def texts(obj):
                try:
                    return obj.queryText() is not None
                except NotImplementedError:
                    return False
            labels = [obj for obj in READER.descendants(main) if obj.getRoleName() == "label" and texts(obj)]
            self.cells = labels[1:]
            self.assertEqual(len(self.cells), len(LESSONS) + 1, "the grade cells and the average")
        return self.cells

    def reports_active(self, name):
        app = READER.find_application(pid=self.program.process.pid)
        window = app and READER.child_window(app, name)
        return window is not None and READER.active(window)

    def board(self):
        return [READER.text_of(cell) for cell in self.grade_cells()]

    def wait_board(self, expected):
        self.desktop.wait_for(lambda: self.board() == expected, "grade board %s (is %s)" % (expected, self.board()))

    def lesson_answers(self, caption):
        window = READER.child_window(self.accessible_app(), caption)
        return [READER.text_of(obj) for obj in READER.descendants(window) if obj.getRoleName() == "text"]

    # --- what a learner does

    def open_lesson(self, number, tabs_from_focus):
        self.desktop.keys(*(["Tab"] * tabs_from_focus + ["space"]))
        lesson = self.desktop.window(LESSONS[number - 1])
        self.desktop.wait_active(LESSONS[number - 1])
        # Where the window manager tells a frame only once it has framed the window, the program
        # moves the lesson into its place after mapping it (measured: mutter on two loaded cores
        # answered no frame request in time, and a point picked on the lesson before the move
        # was on the main window after it). What a check does with the lesson waits for that.
        place = lambda: self.desktop.outer_frame(lesson)
        self.desktop.wait_for(lambda: place()[:2] == self.lesson_place(place()),
                              "the lesson in its place on the desktop (is at %s)" % (place(),))
        return lesson

    def lesson_place(self, outer):
        """Where a lesson of that outer frame goes: centred on the desktop."""
        return centred((0, 0) + SCREEN, outer)

    def open_about(self):
        """With the mouse, File and then its first item, each clicked where the program says it is.
        Measured: on two loaded cores, Alt, Return, Return right after a lesson closed opened no
        About box in 1 to 4 of 9 set-ups per run: the menu bar misses the lone Alt."""
        self.click_menu_item("Файл")
        self.click_menu_item("О программе...")
        about = self.desktop.window(ABOUT)
        self.desktop.wait_active(ABOUT)
        return about

    def click_menu_item(self, name):
        def shown():
            main = READER.child_window(self.accessible_app(), MAIN)
            for obj in READER.descendants(main):
                if obj.name == name and obj.getRoleName() == "menu item" and READER.showing(obj):
                    extents = obj.queryComponent().getExtents(READER.pyatspi.DESKTOP_COORDS)
                    return extents.width > 0 and extents
            return None
        extents = self.desktop.wait_for(shown, "the menu item %s shown" % name)
        self.desktop.xdotool("mousemove", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2),
                             "click", "1")

    def open_code_table(self):
        """From a lesson whose first answer has the focus: Tab to the Коды button, Space."""
        self.desktop.keys("Tab", "Tab", "Tab", "space")
        table = self.desktop.window(CODES)
        self.desktop.wait_active(CODES)
        return table

    def alt_f4(self):
        """Alt+F4 on the active window; where the compositor takes no X keys, its close request."""
        if SETUP in WAYLAND:
            return self.desktop.input.close_request(self.desktop.top_levels()[self.desktop.active_name()])
        return self.desktop.input.keys("alt", "F4")

    def lesson_closings(self):
        """How a learner closes a lesson: Alt+F4, and the close button of its title bar where a
        window manager draws one."""
        return ("alt+F4", "close button") if CLOSE_BUTTON(SETUP) else ("alt+F4",)

    def lesson_closing(self, closing):
        """Alt+F4, or the title bar's close button, which makes the window manager ask the
        window to close."""
        if closing == "alt+F4":
            return self.alt_f4()
        return self.desktop.input.close_request(self.desktop.top_levels()[self.desktop.active_name()])

    def about_closing(self, closing, about):
        """Enter on the About box's OK button, or a click on it where the program says it is."""
        if closing == "Enter":
            return self.desktop.input.keys("Return")
        box = self.desktop.wait_for(lambda: READER.child_window(self.accessible_app(), ABOUT), "the About box's tree")
        ok = next(obj for obj in READER.descendants(box) if obj.getRoleName() == "push button" and obj.name == "OK")
        extents = ok.queryComponent().getExtents(READER.pyatspi.DESKTOP_COORDS)
        return self.desktop.input.click(extents.x + extents.width // 2, extents.y + extents.height // 2)

    def click_in(self, window, x, y):
        point = self.desktop.to_root(window, x, y)
        return self.desktop.input.click(point.x, point.y)

    def bring_back(self, window, x, y):
        """Makes the window active again before the input a check is about: from the task bar
        under a window manager that has one, by a click at (x, y) elsewhere. (Measured under mutter: a click
        on the main window right after a lesson became active now and then reached the main
        window before mutter's click-to-focus grab did, and activated nothing.)"""
        if self.desktop.ewmh:
            self.desktop.activate(window)
        else:
            self.desktop.click(window, x, y)
        self.desktop.wait_active(self.desktop.name_of(window))

    def close_then(self, closing, then, gap):
        """Gives the closing input (or sends the closing request), then the input then,
        gap ms later as the X server stamps them. A click after a closing from the keyboard
        finds the pointer already over its place, as a learner's does. (Measured under mutter:
        a press that came with the pointer's first arrival over one of the program's windows
        was not taken as a click to focus; a later one was.) Returns the gap the server stamped."""
        closing_clicks = not isinstance(closing, timed_input.Request) and any(
            step[0] == X.MotionNotify for step in closing)
        if then[0][0] == X.MotionNotify and not closing_clicks:
            self.desktop.input.point_at(then[0][2], then[0][3])
        if isinstance(closing, timed_input.Request):
            return self.desktop.input.send_after_request(closing, then, gap)
        return self.desktop.input.send(closing, then, gap)

    def type_into(self, lesson, typed):
        """Types into the lesson once it is active, and waits for the answer to show it."""
        self.desktop.wait_active(lesson)
        self.desktop.type("11")
        typed += "11"
        self.desktop.wait_for(lambda: typed in self.lesson_answers(lesson),
                              "the lesson's answer %r (answers %s)" % (typed, self.lesson_answers(lesson)), OUTCOME)
        return typed

    def new_lesson(self, before):
        """Waits for a lesson window that was not open before and is active; returns its name."""
        def opened():
            names = [name for name in self.desktop.top_levels() if name in LESSONS and name not in before]
            return names and self.desktop.active_name() == names[0] and names[0]
        return self.desktop.wait_for(opened, "a new lesson to open and be active (active: %s)"
                                     % self.desktop.active_name(), OUTCOME)

    def move_main(self, x, y):
        """Moves the main window to about (x, y); window managers differ in what they count from.
        The pointer ends on it, as after a learner's drag. (Measured under mutter: a click right
        after the pointer first came onto the moved window did not activate it; a second did.)"""
        self.desktop.move(self.main, x, y)
        self.desktop.wait_for(lambda: all(abs(a - b) < 50 for a, b in zip(self.desktop.outer_frame(self.main), (x, y))),
                              "the main window moved to %d, %d (is at %s)" % (x, y, self.desktop.outer_frame(self.main)))
        point = self.desktop.to_root(self.main, 10, 10)
        self.desktop.xdotool("mousemove", str(point.x), str(point.y))

    def move_to_the_far_corner(self, window):
        """Moves a window to the desktop's bottom-right corner, out of the way of centred windows."""
        x, y, width, height = self.desktop.outer_frame(window)
        self.desktop.move(window, SCREEN[0] - width, SCREEN[1] - height)
        self.desktop.wait_for(lambda: self.desktop.outer_frame(window)[0] > SCREEN[0] // 2,
                              "the window moved to the far corner (is at %s)" % (self.desktop.outer_frame(window),))

    def move_main_to_the_corner(self):
        """Out of the way of the centred windows, so that a learner can click either."""
        self.move_main(0, 0)

    def visible_point(self, window, others):
        return self.visible_points(window, others)[0]

    def visible_points(self, window, others):
        """The points of the window's client area, row by row from the lowest and each row from the
        right, that none of the other windows' frames covers, where the X server finds the window's
        own frame on top (KWin gives frames input windows for resizing beyond what it draws;
        measured: a click 10 px left of a lesson's frame went to the lesson), and where the screen
        shows the window, once it does: KWin and mutter draw a window's shadow over the windows
        below it, and mutter shows a window that has just mapped shrunk and faded for a quarter of
        a second and takes a click by what it shows (measured: a click near a lesson's corner 0.2 s
        after the lesson mapped, where mutter still showed it at 80 % of its size, went to no
        window; mutter neither focused the lesson nor passed the press on to it)."""
        geometry = window.get_geometry()
        rects = [self.desktop.outer_frame(other) for other in others]
        frame = self.desktop.frame_of(window).id
        origin = self.desktop.to_root(window, 0, 0)
        uncovered = []
        for y in range(geometry.height - 12, 8, -16):
            for x in range(geometry.width - 12, 8, -16):
                point = (origin.x + x, origin.y + y)
                if any(r[0] <= point[0] < r[0] + r[2] and r[1] <= point[1] < r[1] + r[3] for r in rects):
                    continue
                top = self.desktop.root.translate_coords(self.desktop.root, *point).child
                if top and top.id == frame:
                    uncovered.append((x, y))
        if not uncovered:
            self.fail("no part of the window is uncovered")
        return self.desktop.wait_for(lambda: self.desktop.shown_points(window, uncovered),
                                     "the screen to show the window where it is uncovered")

    # --- checks

    def assert_centred(self, window, area, what):
        """The outer frame lands where the rule puts it (the program may move it once after mapping);
        area is a rectangle, or a function that measures one (another window's frame) afresh."""
        place = lambda: self.desktop.outer_frame(window)
        measure = area if callable(area) else lambda: area
        try:
            self.desktop.wait_for(lambda: place()[:2] == centred(measure(), place()), what, timeout=3)
        except AssertionError:
            self.fail("%s: outer frame %s in %s, expected at %s" % (what, place(), measure(),
                                                                  centred(measure(), place())))

    def assert_one_task_bar_entry(self, shown):
        """The shown window asks task bars to leave it out; the window manager lists the main window alone."""
        skip = self.desktop.atom("_NET_WM_STATE_SKIP_TASKBAR")
        self.assertIn(skip, self.desktop.property(shown, "_NET_WM_STATE", Xatom.ATOM) or [])
        if not self.desktop.ewmh:
            return
        clients = [self.desktop.window_object(w) for w in self.desktop.root_property("_NET_CLIENT_LIST", Xatom.WINDOW)]
        on_task_bar = [w.id for w in clients if self.desktop.ours(w)
                       and skip not in (self.desktop.property(w, "_NET_WM_STATE", Xatom.ATOM) or [])]
        self.assertEqual(on_task_bar, [self.main.id])

    def assert_above(self, upper, lower):
        def ordered():
            order = self.desktop.stacking()
            return upper in order and lower in order and order.index(upper) > order.index(lower)
        try:
            self.desktop.wait_for(ordered, "%s above %s" % (upper, lower), timeout=3)
        except AssertionError:
            self.fail("%s is not above %s: stacked %s" % (upper, lower, self.desktop.stacking()))

    def test_start_up_maps_only_the_main_window_and_paints_it(self):
        mapped, listed = set(), []
        main = self.launch()
        def painted():
            point = self.desktop.to_root(main, 20, 40)
            return self.desktop.pixels((point.x, point.y, 1, 1)) == [[BUTTON_FACE]]
        if SETUP not in WAYLAND:  # XWayland's root window shows nothing of its windows
            self.desktop.wait_for(painted, "the main window's first paint")
        self.desktop.screenshot("start")
        for event in self.desktop.events:
            if event.type == X.MapNotify:
                client = self.desktop.client_of(event.window)
                mapped.add(client and self.desktop.name_of(client))
            if event.type == X.PropertyNotify and event.atom == self.desktop.atom("_NET_CLIENT_LIST"):
                listed.append([w for w in self.desktop.root_property("_NET_CLIENT_LIST", Xatom.WINDOW) or []
                               if self.desktop.ours(self.desktop.window_object(w))])
        self.assertEqual(mapped - {None}, {MAIN})
        for clients in listed:
            self.assertEqual(clients, [main.id])

    def test_positions_of_the_four_window_kinds(self):
        desktop = (0, 0) + SCREEN
        self.launch()
        with self.subTest("main window"):
            self.assert_centred(self.main, desktop, "the main window on the desktop")
        lesson = self.open_lesson(6, 5)  # CHR$
        with self.subTest("lesson"):
            self.assert_centred(lesson, desktop, "the lesson on the desktop")
        table = self.open_code_table()
        self.desktop.screenshot("code-table")
        with self.subTest("code table"):
            self.assert_centred(table, lambda: self.desktop.outer_frame(self.main), "the code table over the main window")
        self.desktop.close_active()
        self.desktop.wait_active(LESSONS[5])
        self.desktop.close_active()
        self.desktop.wait_active(MAIN)
        about = self.open_about()
        self.desktop.screenshot("about")
        with self.subTest("About box"):
            self.assert_centred(about, desktop, "the About box on the desktop")

    def test_the_code_table_follows_the_main_window_after_it_moved(self):
        self.launch()
        self.move_main(40, 60)
        self.open_lesson(6, 5)
        table = self.open_code_table()
        self.assert_centred(table, lambda: self.desktop.outer_frame(self.main), "the code table over the moved main window")

    def test_one_task_bar_entry_whatever_is_open(self):
        self.launch()
        lesson = self.open_lesson(6, 5)
        self.assert_one_task_bar_entry(lesson)
        table = self.open_code_table()
        self.assert_one_task_bar_entry(table)
        self.assertEqual(list(self.desktop.property(table, "WM_TRANSIENT_FOR", Xatom.WINDOW)), [lesson.id])
        self.desktop.close_active()
        self.desktop.wait_active(LESSONS[5])
        self.desktop.close_active()
        self.desktop.wait_active(MAIN)
        self.assert_one_task_bar_entry(self.open_about())
        # The exception box cannot be brought up from outside: no input reaches a fault.

    def test_the_main_window_activated_over_an_open_lesson_comes_to_the_front(self):
        self.launch()
        self.open_lesson(1, 0)  # LEN; the focus moves on to LEFT$
        self.desktop.activate(self.main)
        self.desktop.wait_active(MAIN)
        self.assert_above(MAIN, LESSONS[0])
        self.desktop.screenshot("main-over-lesson")
        self.desktop.keys("space")
        self.assertEqual(self.new_lesson([LESSONS[0]]), LESSONS[1])

    # --- input right after a closing: each kind of closing, then a key or a click at each gap

    def test_keys_right_after_a_lesson_closes_go_to_the_main_window(self):
        self.launch()
        opened = [self.open_lesson(1, 0) and LESSONS[0]]  # LEN
        for closing in self.lesson_closings():
            for gap in GAPS:
                with self.subTest(closing=closing, gap=gap):
                    # Space on the main window's focused button opens the next lesson.
                    self.close_then(self.lesson_closing(closing), self.desktop.input.keys("space"), gap)
                    opened.append(self.new_lesson(opened))

    def test_a_click_right_after_a_lesson_closes_goes_to_the_lesson_clicked(self):
        self.launch()
        self.move_main_to_the_corner()
        kept = self.open_lesson(1, 0)  # LEN, the focus in its first answer
        self.move_to_the_far_corner(kept)
        # The clicks go to two places of the lesson's lowest row in turn, out of the centred
        # lessons' way and far apart: xfwm4 took a click 0.19 s after one at the same place for a
        # double click, and neither focused the lesson nor passed the press on (measured).
        points = self.visible_points(kept, [self.main])
        row = [point for point in points if point[1] == points[0][1]]
        places = [row[0], row[-1]]
        main_x, main_y = self.visible_point(self.main, [kept])
        opened, typed = [LESSONS[0]], ""
        for closing in self.lesson_closings():
            for gap in GAPS:
                with self.subTest(closing=closing, gap=gap):
                    self.bring_back(self.main, main_x, main_y)
                    self.desktop.keys("space")
                    opened.append(self.new_lesson(opened))
                    x, y = places[len(opened) % 2]
                    self.close_then(self.lesson_closing(closing), self.click_in(kept, x, y), gap)
                    typed = self.type_into(LESSONS[0], typed)

    def test_keys_right_after_the_about_box_closes_go_to_the_main_window(self):
        self.launch()
        opened = []
        for closing in ("Enter", "OK"):
            for gap in GAPS:
                with self.subTest(closing=closing, gap=gap):
                    about = self.open_about()
                    # Space on the main window's focused button opens a lesson.
                    self.close_then(self.about_closing(closing, about), self.desktop.input.keys("space"), gap)
                    opened.append(self.new_lesson(opened))
                    self.desktop.close_active()
                    self.desktop.wait_active(MAIN)

    def test_a_click_on_a_lesson_right_after_the_about_box_closes_takes_the_keys(self):
        self.launch()
        self.move_main_to_the_corner()
        lesson = self.open_lesson(1, 0)  # LEN, the focus in its first answer
        x, y = self.visible_point(lesson, [self.main])
        main_x, main_y = self.visible_point(self.main, [lesson])
        typed = ""
        for closing in ("Enter", "OK"):
            for gap in GAPS:
                with self.subTest(closing=closing, gap=gap):
                    self.bring_back(self.main, main_x, main_y)
                    about = self.open_about()
                    self.close_then(self.about_closing(closing, about), self.click_in(lesson, x, y), gap)
                    typed = self.type_into(LESSONS[0], typed)

    def test_keys_right_after_the_code_table_closes_go_to_its_lesson(self):
        self.launch()
        self.open_lesson(6, 5)  # CHR$
        table = self.open_code_table()
        frame = self.desktop.frame_of(table).id
        for gap in GAPS:
            with self.subTest(gap=gap):
                self.desktop.drain()
                heard = len(self.desktop.events)
                # The focus stays on "Коды": Space opens the table again, and no lesson.
                self.close_then(self.alt_f4(), self.desktop.input.keys("space"), gap)
                closed = lambda: any(e.type in (X.UnmapNotify, X.DestroyNotify) and e.window.id in (frame, table.id)
                                     for e in self.desktop.events[heard:])
                self.desktop.wait_for(lambda: closed() and CODES in self.desktop.top_levels()
                                      and self.desktop.active_name() == CODES,
                                      "the code table closed and open again (closed: %s, active: %s)"
                                      % (closed(), self.desktop.active_name()), OUTCOME)
                table = self.desktop.top_levels()[CODES]
                frame = self.desktop.frame_of(table).id
        self.assertEqual([name for name in self.desktop.top_levels() if name in LESSONS], [LESSONS[5]])

    def test_a_click_on_the_main_window_right_after_the_code_table_closes_takes_the_keys(self):
        self.launch()
        self.move_main_to_the_corner()
        lesson = self.open_lesson(6, 5)  # CHR$
        self.desktop.keys("Tab", "Tab", "Tab")  # to "Коды", where the focus stays while the table is open
        x, y = self.visible_point(self.main, [lesson])
        lesson_x, lesson_y = self.visible_point(lesson, [self.main])
        opened = [LESSONS[5]]
        for gap in GAPS:
            with self.subTest(gap=gap):
                self.bring_back(lesson, lesson_x, lesson_y)
                self.desktop.keys("space")
                self.desktop.wait_active(CODES)
                self.close_then(self.alt_f4(), self.click_in(self.main, x, y), gap)
                self.desktop.wait_active(MAIN)
                self.desktop.keys("space")  # the main window's focused button, not "Коды"
                opened.append(self.new_lesson(opened))
                self.assertNotIn(CODES, self.desktop.top_levels())
                self.desktop.close_active()
                self.desktop.wait_active(MAIN)

    def test_closing_a_lesson_grades_it_and_closing_the_main_window_ends_the_program(self):
        # With the learner's own close: Alt+F4 (the compositor's close where it takes no X keys).
        close = self.desktop.close_keys()
        self.launch()
        self.move_main_to_the_corner()  # with no window manager, a click on it is the only way back
        self.open_lesson(5, 4)  # INSTR: the focused button is disabled when it opens
        self.close(close)
        self.wait_board(["", "", "", "", "2", "", "", "", "", "2.0"])
        self.desktop.wait_active(MAIN)
        # The focus is on the first enabled button, LEN, not on the one after INSTR.
        self.desktop.keys("space")
        self.desktop.window(LESSONS[0])
        self.desktop.wait_active(LESSONS[0])

        # Closing the main window ends the program at once and grades the open lesson not.
        self.desktop.click(self.main, *self.visible_point(self.main, [self.desktop.top_levels()[LESSONS[0]]])) \
            if not self.desktop.ewmh else self.desktop.activate(self.main)
        self.desktop.wait_active(MAIN)
        READER.pump()
        heard = len(READER.inserted)
        self.desktop.program = None  # from here on it ends
        self.close(close)
        self.assertEqual(self.program.wait(TIMEOUT), 0)
        READER.pump()
        graded = [text for name, text in READER.inserted[heard:] if name.startswith("Оценка")]
        self.assertEqual(graded, [], "a lesson was graded at the end")

    def close(self, keys):
        if keys:
            self.desktop.xdotool(*keys)
        else:
            self.desktop.request_close(self.desktop.top_levels()[self.desktop.active_name()])

    def test_title_bars_offer_what_each_window_shows(self):
        # What the program asks of the window manager for each window, read while it is shown:
        # moving and closing, minimising only the main window, resizing and maximising none (all
        # are fixed-size); the program's icon on the main window alone.
        self.launch()
        shown = {MAIN: self.title_bar_of(self.main)}
        lesson = self.open_lesson(6, 5)  # CHR$, the focus in its first answer
        shown[LESSONS[5]] = self.title_bar_of(lesson)
        shown[CODES] = self.title_bar_of(self.open_code_table())
        self.desktop.close_active()
        self.desktop.wait_active(LESSONS[5])
        self.desktop.close_active()
        self.desktop.wait_active(MAIN)
        shown[ABOUT] = self.title_bar_of(self.open_about())
        print("\nwindow manager's actions, %s: %r" % (SETUP, {name: bar[2] for name, bar in shown.items()}),
              file=sys.stderr)
        move, minimise, close = 0x04, 0x08, 0x20
        border, title, menu, minimise_button = 0x02, 0x08, 0x10, 0x20
        program_icon = shown[MAIN][1]
        self.assertEqual(program_icon[:2], [32, 32], "the main window's icon")
        for name, (motif, icon, actions) in shown.items():
            with self.subTest(name):
                main = name == MAIN
                self.assertEqual(motif, [0x03, move | close | (minimise if main else 0),
                                         border | title | menu | (minimise_button if main else 0), 0, 0])
                # A window manager may give a window without one an icon of its own (openbox does).
                self.assertEqual(icon == program_icon, main, "the program's icon on %s" % name)
                self.assertNotIn("RESIZE", actions)
                maximising = {"MAXIMIZE_HORZ", "MAXIMIZE_VERT"} if SETUP in MAXIMISES_ANY_WINDOW else set()
                self.assertEqual({"MAXIMIZE_HORZ", "MAXIMIZE_VERT"} & set(actions), maximising, actions)

    def title_bar_of(self, window):
        """What window's title bar is asked for (its Motif hints and its icon) and the actions
        the window manager lists for it."""
        motif = self.desktop.property(window, "_MOTIF_WM_HINTS", self.desktop.atom("_MOTIF_WM_HINTS"))
        icon = self.desktop.property(window, "_NET_WM_ICON", Xatom.CARDINAL)
        return list(motif or []), list(icon or []), self.offered_actions(window)

    def offered_actions(self, window):
        """The actions the window manager lists for window, without the _NET_WM_ACTION_ prefix."""
        allowed = self.desktop.property(window, "_NET_WM_ALLOWED_ACTIONS", Xatom.ATOM) or []
        return sorted(self.desktop.x.get_atom_name(atom).replace("_NET_WM_ACTION_", "") for atom in allowed)

    def test_minimising_a_window_leaves_the_others_reachable(self):
        self.launch()
        lesson = self.open_lesson(1, 0)  # LEN
        with self.subTest("a lesson offers no minimising, where the window manager lets a program say so"):
            # A minimised lesson would have no task-bar entry to come back from.
            allowed = self.desktop.property(lesson, "_NET_WM_ALLOWED_ACTIONS", Xatom.ATOM) or []
            offered = self.desktop.atom("_NET_WM_ACTION_MINIMIZE") in allowed
            self.assertEqual(offered, SETUP in MINIMISES_ANY_LESSON,
                             "minimising offered on a lesson: %s" % offered)
        if SETUP in MINIMISES_ANY_LESSON:
            with self.subTest("a lesson minimised all the same comes back at once"):
                self.assert_comes_back_from_minimising(lesson)
        with self.subTest("the main window minimised and brought back from the task bar"):
            self.desktop.minimise(self.main)
            self.desktop.wait_for(lambda: self.desktop.wm_state(self.main) == 3, "the main window minimised")
            self.desktop.activate(self.main)
            self.desktop.wait_active(MAIN)
            self.desktop.wait_for(lambda: self.desktop.wm_state(lesson) == 1, "the lesson shown again")
            self.desktop.activate(lesson)
            self.desktop.wait_active(LESSONS[0])
        if SETUP in MINIMISES_ANY_LESSON:
            with self.subTest("the About box minimised all the same comes back at once"):
                self.desktop.close_active()
                self.desktop.wait_active(MAIN)
                self.assert_comes_back_from_minimising(self.open_about())

    def assert_comes_back_from_minimising(self, window):
        """Asks the window manager to minimise window, as its title bar does, sees it minimised
        (the window manager unmaps it or its frame; KWin leaves the window itself mapped) and
        waits until it is shown again."""
        window.change_attributes(event_mask=X.StructureNotifyMask)
        hidden = {window.id, self.desktop.frame_of(window).id}
        first = len(self.desktop.events)
        self.desktop.minimise(window)

        def unmapped():
            return any(isinstance(event, xevent.UnmapNotify) and event.window.id in hidden
                       for event in self.desktop.events[first:])
        self.desktop.wait_for(unmapped, "the window minimised")
        self.desktop.wait_for(lambda: self.desktop.wm_state(window) == 1 and
                              window.get_attributes().map_state == X.IsViewable, "the window shown again")

    def test_qt_hears_no_command_line_options(self):
        # Were they passed on, the program would run on the offscreen platform and show nothing here.
        self.launch(["-platform", "offscreen", "-reverse", "-stylesheet", "/nonexistent"])
        self.assertIn(MAIN, self.desktop.top_levels())

    def test_at_scale_two_windows_are_centred_to_the_device_pixel(self):
        self.launch(QT_SCALE_FACTOR="2")
        self.assert_centred(self.main, (0, 0) + SCREEN, "the main window at scale 2")
        self.open_lesson(6, 5)
        table = self.open_code_table()
        self.assert_centred(table, lambda: self.desktop.outer_frame(self.main), "the code table at scale 2")
        if SETUP not in WAYLAND:
            # On screen: the table's client area starts right inside its frame.
            inner = self.desktop.to_root(table, 0, 0)
            self.desktop.wait_for(lambda: self.desktop.pixels((inner.x, inner.y + 60, 1, 1)) == [[BUTTON_FACE]],
                                  "the code table painted")
        self.desktop.screenshot("scale2")


# The several-monitor layouts: each monitor as (x, y, width, height), the primary one first.
LAYOUTS = {
    "side by side": [(0, 0, 1280, 1024), (1280, 0, 1024, 768)],
    "the primary on the right": [(1024, 0, 1280, 1024), (0, 0, 1024, 768)],
    "the second above": [(0, 768, 1280, 1024), (0, 0, 1024, 768)],
    "two alike, the main window across both": [(0, 0, 1280, 1024), (1280, 0, 1280, 1024)],
    "an L, its corner on no monitor": [(1024, 0, 1280, 1024), (0, 1024, 1024, 768)],
}


def overlap(a, b):
    width = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    height = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return max(0, width) * max(0, height)


def onto_a_monitor(position, outer, monitors):
    """Where a window the rule put partly on no monitor goes: the least distance onto the
    monitor that holds most of it (the first such), its top-left first where it is larger;
    a window fully shown stays (the layouts' monitors do not overlap)."""
    x, y = position
    window = (x, y, outer[2], outer[3])
    if sum(overlap(monitor, window) for monitor in monitors) == outer[2] * outer[3]:
        return position
    best = max(monitors, key=lambda monitor: overlap(monitor, window))
    return (max(best[0], min(x, best[0] + best[2] - outer[2])), max(best[1], min(y, best[1] + best[3] - outer[3])))


class SeveralMonitorsTest(RealDesktopTest):
    """Windows placed by their rules on an X server with two monitors, under openbox: the
    desktop is the rectangle that holds both; the About box goes on the main window's monitor."""

    def setUp(self):
        pass


    def assert_placed(self, window, rule, what):
        place = lambda: self.desktop.outer_frame(window)
        try:
            self.desktop.wait_for(lambda: place()[:2] == rule(place()), what, timeout=3)
        except AssertionError:
            self.fail("%s: outer frame %s, expected at %s" % (what, place(), rule(place())))

    def lesson_place(self, outer):
        return self.on_the_desktop(outer)

    def on_the_desktop(self, outer):
        desktop = (0, 0, max(x + w for x, y, w, h in self.monitors), max(y + h for x, y, w, h in self.monitors))
        return onto_a_monitor(centred(desktop, outer), outer, self.monitors)

    def over_the_main_window(self, outer):
        return onto_a_monitor(centred(self.desktop.outer_frame(self.main), outer), outer, self.monitors)

    def on_the_main_windows_monitor(self, outer):
        main = self.desktop.outer_frame(self.main)
        screen = max(self.monitors, key=lambda monitor: overlap(monitor, main))
        x, y = centred((0, 0) + screen[2:], outer)
        return onto_a_monitor((screen[0] + x, screen[1] + y), outer, self.monitors)

    def test_each_window_at_its_rules_place_in_every_layout(self):
        for layout, monitors in LAYOUTS.items():
            with self.subTest(layout):
                self.monitors = monitors
                self.desktop = Desktop("openbox", monitors)
                try:
                    # The menu opens by its Russian access key: this X server has no pointer of its
                    # own, and Qt takes no click from XTest's alone (measured: a click on the menu
                    # bar opened nothing).
                    subprocess.run(["setxkbmap", "ru"], env=self.desktop.env, check=True)
                    self.launch()
                    self.assert_placed(self.main, self.on_the_desktop, "the main window")
                    lesson = self.open_lesson(6, 5)  # CHR$
                    self.assert_placed(lesson, self.on_the_desktop, "the lesson")
                    self.assert_placed(self.open_code_table(), self.over_the_main_window, "the code table")
                    self.desktop.close_active()
                    self.desktop.wait_active(LESSONS[5])
                    self.desktop.close_active()
                    self.desktop.wait_active(MAIN)
                    self.desktop.xdotool("key", "alt+Cyrillic_ef", "Return")
                    about = self.desktop.window(ABOUT)
                    self.desktop.wait_active(ABOUT)
                    self.assert_placed(about, self.on_the_main_windows_monitor, "the About box")
                finally:
                    self.program.stop()
                    self.desktop.close()


def load_tests(loader, tests, pattern):
    """The several-monitor layouts make a set-up of their own; every other set-up runs the rest."""
    chosen = unittest.TestSuite()
    for group in tests:
        for test in getattr(group, "_tests", [group]):
            if (SETUP == "monitors") == isinstance(test, SeveralMonitorsTest) and (
                    SETUP != "monitors" or test._testMethodName in SeveralMonitorsTest.__dict__):
                chosen.addTest(test)
    return chosen


BUS_ADDRESS = None
_BUS = {}


def setUpModule():
    """One accessibility bus for the run: the reader's connection to it lasts as long as the process."""
    global READER, BUS_ADDRESS
    runtime = tempfile.TemporaryDirectory(prefix="lintaro-bus-")
    os.chmod(runtime.name, 0o700)
    # A runtime folder of its own: the launcher puts the accessibility bus's socket there.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
    env.update(XDG_RUNTIME_DIR=runtime.name)
    started = x_session.Started(env)
    _BUS.update(runtime=runtime, started=started)
    accessibility_address = accessibility_bus.start(started, env)
    BUS_ADDRESS = env["DBUS_SESSION_BUS_ADDRESS"]
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = BUS_ADDRESS
    for variable in ("DISPLAY", "AT_SPI_BUS_ADDRESS"):
        os.environ.pop(variable, None)
    READER = Reader(accessibility_address, TIMEOUT)


def tearDownModule():
    _BUS["started"].stop_all()
    _BUS["runtime"].cleanup()


# Checks that have nothing to check under some set-ups; they are left out of those
# runs, not skipped, so that a skip is always a fault.
# fvwm, ctwm and twm give the keyboard to the window the pointer enters (fvwm's default
# configuration asks for sloppy focus, ctwm's and twm's for no click-to-focus): a pointer
# put over a window before a closing key takes that key.
FOCUS_FOLLOWS_POINTER = {"fvwm", "ctwm", "twm"}
# When the active window closes, ctwm gives the keyboard to whatever window the pointer is
# over, which it does not call active (_NET_ACTIVE_WINDOW names none).
ACTIVATES_NONE_AFTER_A_CLOSING = {"ctwm"}
# A task bar to activate or bring back a window from: none without a window manager, nor
# under twm.
TASK_BAR = lambda setup: setup != "none" and setup not in NO_EWMH
APPLIES = {
    NoDesktopTest: lambda setup: setup == "none",
    "test_the_main_window_activated_over_an_open_lesson_comes_to_the_front": TASK_BAR,
    "test_minimising_a_window_leaves_the_others_reachable": TASK_BAR,
    # ctwm drops the skip-task-bar state the program sets: its _NET_WM_STATE holds only the
    # states ctwm knows, and every window stays in its client list.
    "test_one_task_bar_entry_whatever_is_open": lambda setup: setup != "ctwm",
    "test_a_click_right_after_a_lesson_closes_goes_to_the_lesson_clicked":
        lambda setup: setup not in FOCUS_FOLLOWS_POINTER,
    "test_a_click_on_a_lesson_right_after_the_about_box_closes_takes_the_keys":
        lambda setup: setup not in FOCUS_FOLLOWS_POINTER,
    "test_a_click_on_the_main_window_right_after_the_code_table_closes_takes_the_keys":
        lambda setup: setup not in FOCUS_FOLLOWS_POINTER,
    "test_closing_a_lesson_grades_it_and_closing_the_main_window_ends_the_program":
        lambda setup: setup not in ACTIVATES_NONE_AFTER_A_CLOSING,
}


def leave_out_what_does_not_apply(setup):
    for what, applies in APPLIES.items():
        if applies(setup):
            continue
        if isinstance(what, str):
            delattr(RealDesktopTest, what)
        else:
            del globals()[what.__name__]


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="The real program on a desktop of its own under one set-up; "
                                                 "arguments after these go to unittest (-k PATTERN, a test's name).")
    parser.add_argument("setup", choices=sorted(set(x_session.WINDOW_MANAGERS) | WAYLAND | {"none", "monitors"}))
    parser.add_argument("program")
    parser.add_argument("--screenshots", metavar="DIR", help="where the screenshots are written")
    arguments, rest = parser.parse_known_args()
    SETUP, PROGRAM, SCREENSHOTS = arguments.setup, arguments.program, arguments.screenshots
    leave_out_what_does_not_apply(SETUP)
    result = unittest.main(argv=[sys.argv[0], "-v"] + rest, exit=False).result
    if result.skipped:
        print("a check was skipped, which this suite never does: %s" % "; ".join(
            "%s: %s" % (test.id(), reason) for test, reason in result.skipped))
    sys.exit(0 if result.wasSuccessful() and not result.skipped else 1)
