"""The real program on a real X server (Xvfb) under one window-manager set-up:
openbox, xfwm4 or none. Input is real X input (XTest through xdotool), closing
is the window manager's own (Alt+F4) or WM_DELETE_WINDOW where there is none,
and everything checked is read back from the X server.

Run: desktop_test.py SETUP PROGRAM [--screenshots DIR] [UNITTEST_ARGUMENT...]
"""

import argparse
import os
import select
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

from Xlib import XK, X, Xatom, display, error
from Xlib.protocol import event as xevent

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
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


class Desktop:
    """An X server of its own (a free display number) with the set-up's window manager."""

    def __init__(self, setup):
        self.processes = []
        self.events = []
        self.program = None  # the program under test, once started: reports quote it
        self.runtime = tempfile.TemporaryDirectory(prefix="lintaro-desktop-")
        os.chmod(self.runtime.name, 0o700)
        self.name = x_session.start_xvfb(self.start, SCREEN, "-br", "-noreset", timeout=TIMEOUT)
        self.env = dict(os.environ, DISPLAY=self.name, XDG_RUNTIME_DIR=self.runtime.name, LC_ALL="C.UTF-8")
        for variable in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "SESSION_MANAGER"):
            self.env.pop(variable, None)
        self.x = display.Display(self.name)
        self.root = self.x.screen().root
        self.root.change_attributes(event_mask=X.PropertyChangeMask | X.SubstructureNotifyMask)
        if setup == "openbox":
            self.start(["openbox", "--sm-disable"])
        elif setup == "xfwm4":
            self.start(["dbus-launch", "--exit-with-session", "xfwm4", "--compositor=off", "--sm-client-disable"])
        if setup != "none":
            self.wait_for(lambda: self.root_property("_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW), "window manager")
            self.wait_until_managing()

    def wait_until_managing(self):
        """A window manager names itself before it has grabbed its keys; once it has managed a
        window of ours, its event loop runs and Alt+F4 reaches it. A window mapped before the
        window manager took over is mapped again."""
        probe = self.root.create_window(0, 0, 10, 10, 0, self.x.screen().root_depth)
        probe.set_wm_name("probe")
        probe.set_wm_class("probe", "Probe")
        listed = lambda: probe.id in (self.root_property("_NET_CLIENT_LIST", Xatom.WINDOW) or [])
        deadline = time.monotonic() + TIMEOUT
        while not listed():
            probe.unmap()
            probe.map()
            self.x.flush()
            try:
                self.wait_for(listed, "the window manager to manage a window", timeout=0.5)
            except waiting.TimedOut:
                if time.monotonic() > deadline:
                    raise
        probe.destroy()
        self.x.flush()
        self.wait_for(lambda: not listed(), "the window manager to let the window go")
        # Measured: on a fresh server openbox missed a first keystroke of Alt+F4 in 4 of 24
        # sessions, and none in 16 once one key had been pressed before. A lone Shift does nothing.
        self.keys("shift")

    def start(self, command, **options):
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=getattr(self, "env", None), **options)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            x_session.stop(process)
        self.runtime.cleanup()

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
        """Waits for X events until predicate holds; re-checks at least every 20 ms.
        A timeout reports the windows, the events that came meanwhile and the program."""
        first_event = len(self.events)

        def holds():
            self.drain()
            return predicate()
        return waiting.wait_until(holds, what, timeout, idle=self.idle, seen=lambda: self.report(first_event))

    def idle(self, seconds):
        select.select([self.x.fileno()], [], [], seconds)

    def report(self, first_event=0):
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

    def name_of(self, window):
        for name, kind in (("_NET_WM_NAME", self.atom("UTF8_STRING")), ("WM_NAME", Xatom.STRING)):
            value = self.property(window, name, kind)
            if value:
                return value.decode("utf-8", "replace") if isinstance(value, bytes) else value
        return None

    def client_of(self, window):
        """The program's window inside a frame (or the window itself with no window manager)."""
        if self.property(window, "WM_STATE", self.atom("WM_STATE")) is not None or self.name_of(window):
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
        result = {}
        for frame in self.root.query_tree().children:
            try:
                if frame.get_attributes().map_state != X.IsViewable:
                    continue
            except error.BadWindow:
                continue
            client = self.client_of(frame)
            name = client and self.name_of(client)
            if name and client.get_wm_class():
                result.setdefault(name, client)
        return result

    def window(self, name):
        return self.wait_for(lambda: self.top_levels().get(name), "window " + name)

    def named_ancestor(self, window):
        try:
            while window is not None and not isinstance(window, int):
                if self.name_of(window) and window.get_wm_class():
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
        if active is None:
            return focused
        named = self.named_ancestor(self.x.create_resource_object("window", active[0])) if active[0] else None
        return named if named == focused else None

    def wait_active(self, name):
        self.wait_for(lambda: self.active_name() == name, "%s to be active" % name)

    def to_root(self, window, x, y):
        return self.root.translate_coords(window, x, y)

    def outer_frame(self, window):
        origin = self.to_root(window, 0, 0)
        geometry = window.get_geometry()
        extents = self.property(window, "_NET_FRAME_EXTENTS", Xatom.CARDINAL) or [0, 0, 0, 0]
        left, right, top, bottom = extents
        return (origin.x - left, origin.y - top, geometry.width + left + right, geometry.height + top + bottom)

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "20"] + list(keys), env=self.env, check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "20", text], env=self.env, check=True)

    def close_window(self, name):
        """Once the window named so is active: the window manager's close (Alt+F4),
        or WM_DELETE_WINDOW to it without one. A close sent before the window manager
        has activated a window just mapped would reach the window before it."""
        self.wait_active(name)
        window = self.top_levels()[name]
        if SETUP == "none":
            self.send_delete(window)
            return
        mask = window.get_attributes().your_event_mask
        window.change_attributes(event_mask=mask | X.KeyPressMask | X.StructureNotifyMask)
        self.x.sync()  # before xdotool's keys reach the server
        f4 = self.x.keysym_to_keycode(XK.string_to_keysym("F4"))
        # Measured: on two loaded cores xfwm4 now and then lets Alt+F4 through to the
        # active window itself instead of closing it (2 of 120 closes of a main window
        # just activated; the window got both key presses, and nothing else happened for
        # 15 s). A key press that reached the window proves the close was not taken,
        # and only then is it pressed again.
        for _ in range(3):
            first = len(self.events)
            self.keys("alt+F4")

            def outcome():
                for event in self.events[first:]:
                    if event.type in (X.UnmapNotify, X.DestroyNotify) and event.window.id == window.id:
                        return "closed"
                    if event.type == X.KeyPress and event.window.id == window.id and event.detail == f4:
                        return "passed to the window"
                return None
            if self.wait_for(outcome, "%s to close, or to get Alt+F4 itself" % name) == "closed":
                return
        raise AssertionError("the window manager passed Alt+F4 to %s three times" % name)

    def send_delete(self, window):
        message = xevent.ClientMessage(window=window, client_type=self.atom("WM_PROTOCOLS"),
                                       data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(message)
        self.x.flush()

    def activate(self, window):
        if SETUP == "none":
            window.set_input_focus(X.RevertToParent, X.CurrentTime)
            self.x.flush()
        else:
            subprocess.run(["xdotool", "windowactivate", str(window.id)], env=self.env, check=True)

    def move(self, window, x, y):
        if SETUP == "none":
            window.configure(x=x, y=y)
            self.x.flush()
        else:
            subprocess.run(["xdotool", "windowmove", str(window.id), str(x), str(y)], env=self.env, check=True)

    def pixels(self, rect):
        x, y, width, height = rect
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        return [[(data[(row * width + col) * 4 + 2], data[(row * width + col) * 4 + 1], data[(row * width + col) * 4])
                 for col in range(width)] for row in range(height)]

    def screenshot(self, path):
        width, height = self.root.get_geometry().width, self.root.get_geometry().height
        data = self.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
        rows = b"".join(b"\0" + bytes(b for i in range(row * width, (row + 1) * width)
                                      for b in (data[i * 4 + 2], data[i * 4 + 1], data[i * 4]))
                        for row in range(height))

        def chunk(kind, body):
            return (len(body).to_bytes(4, "big") + kind + body
                    + zlib.crc32(kind + body).to_bytes(4, "big"))
        header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
                      + chunk(b"IEND", b""))


def centred(area, outer):
    """The position rule: integer division, never before the area's top-left (the desktop's here)."""
    x, y, width, height = area
    return (max(0, x + (width - outer[2]) // 2), max(0, y + (height - outer[3]) // 2))


class NoDesktopTest(unittest.TestCase):
    """Without any display to show on, one line and status 1, never Qt's abort."""

    def setUp(self):
        if SETUP != "none":
            self.skipTest("needs no window manager; run once, with the set-up that has none")

    def test_no_display_gives_one_line_and_status_1(self):
        with tempfile.TemporaryDirectory() as runtime:
            base = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
            base["XDG_RUNTIME_DIR"] = runtime
            for name, extra in (("nothing set", {}), ("xcb asked for, no server", {"QT_QPA_PLATFORM": "xcb",
                                                                                 "DISPLAY": ":9999"}),
                                ("wayland asked for, no compositor", {"QT_QPA_PLATFORM": "wayland"})):
                with self.subTest(name):
                    run = subprocess.run([PROGRAM], env=dict(base, **extra), capture_output=True, text=True,
                                         timeout=TIMEOUT)
                    self.assertEqual(run.returncode, 1)
                    self.assertEqual(run.stderr.splitlines()[-1:],
                                     ["Lintaro needs a graphical desktop: no X11 or Wayland display was found"])


class RealDesktopTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop(SETUP)
        self.addCleanup(self.desktop.close)

    def launch(self, arguments=(), **env):
        environment = dict(self.desktop.env, LINTARO_X11_TEST_PROPERTIES="1", **env)
        self.desktop.drain()
        self.desktop.events.clear()
        self.program = self.desktop.program = waiting.WatchedProgram(
            [PROGRAM] + list(arguments), os.path.join(self.desktop.runtime.name, "program.log"), env=environment)
        self.addCleanup(self.program.stop)
        self.main = self.desktop.window(MAIN)
        self.desktop.wait_active(MAIN)
        return self.main

    def wait_until_ended(self):
        """The program's exit status, once it has ended."""
        self.desktop.wait_for(lambda: self.program.poll() is not None, "the program to end")
        return self.program.poll()

    def board(self):
        value = self.desktop.property(self.main, "_LINTARO_GRADE_BOARD", self.desktop.atom("UTF8_STRING"))
        return value.decode("utf-8").split("|") if value else None

    def wait_board(self, expected):
        self.desktop.wait_for(lambda: self.board() == expected,
                              lambda: "grade board %s (is %s)" % (expected, self.board()))

    def open_lesson(self, number, tabs_from_focus):
        self.desktop.keys(*(["Tab"] * tabs_from_focus + ["space"]))
        lesson = self.desktop.window(LESSONS[number - 1])
        self.desktop.wait_active(LESSONS[number - 1])
        return lesson

    def assert_centred(self, window, area):
        outer = self.desktop.outer_frame(window)
        self.assertEqual(outer[:2], centred(area, outer), "outer frame %s in %s" % (outer, area))

    def assert_one_task_bar_entry(self, shown):
        """The shown window asks task bars to leave it out; the window manager lists the main window alone."""
        skip = self.desktop.atom("_NET_WM_STATE_SKIP_TASKBAR")
        self.assertIn(skip, self.desktop.property(shown, "_NET_WM_STATE", Xatom.ATOM) or [])
        if SETUP == "none":
            return
        clients = self.desktop.root_property("_NET_CLIENT_LIST", Xatom.WINDOW)
        on_task_bar = [w for w in clients if skip not in (self.desktop.property(
            self.desktop.x.create_resource_object("window", w), "_NET_WM_STATE", Xatom.ATOM) or [])]
        self.assertEqual(on_task_bar, [self.main.id])

    def open_about(self):
        # Alt alone opens the menu bar, Return the File menu, Return its first item.
        self.desktop.keys("alt", "Return", "Return")
        about = self.desktop.window(ABOUT)
        self.desktop.wait_active(ABOUT)
        return about

    def test_start_up_maps_the_main_window_alone_centred_and_painted(self):
        mapped, listed = set(), []
        main = self.launch()
        def painted():
            point = self.desktop.to_root(main, 20, 40)
            return self.desktop.pixels((point.x, point.y, 1, 1)) == [[BUTTON_FACE]]
        self.desktop.wait_for(painted, "the main window's first paint")
        for event in self.desktop.events:
            if event.type == X.MapNotify:
                client = self.desktop.client_of(event.window)
                mapped.add(client and self.desktop.name_of(client))
            if event.type == X.PropertyNotify and event.atom == self.desktop.atom("_NET_CLIENT_LIST"):
                listed.append(self.desktop.root_property("_NET_CLIENT_LIST", Xatom.WINDOW))
        self.assertEqual(mapped, {MAIN})
        for clients in listed:
            self.assertEqual(list(clients or []), [main.id])
        self.assert_centred(main, (0, 0) + SCREEN)

    def test_lessons_open_centred_off_the_task_bar_and_grade_when_the_window_manager_closes_them(self):
        self.launch()
        lesson = self.open_lesson(5, 4)  # INSTR: the focused button is disabled when it opens
        self.assert_centred(lesson, (0, 0) + SCREEN)
        self.assert_one_task_bar_entry(lesson)

        self.desktop.close_window(LESSONS[4])
        self.wait_board(["", "", "", "", "2", "", "", "", "", "2.0"])
        self.desktop.wait_active(MAIN)
        # The focus is on the first enabled button, LEN, not on the one after INSTR.
        self.desktop.keys("space")
        self.desktop.window(LESSONS[0])
        self.desktop.wait_active(LESSONS[0])

        # Closing the main window ends the program at once and grades the open lesson not.
        self.main.change_attributes(event_mask=X.PropertyChangeMask | X.StructureNotifyMask)
        self.desktop.activate(self.main)
        self.desktop.wait_active(MAIN)
        self.desktop.drain()
        closing = len(self.desktop.events)
        self.desktop.close_window(MAIN)
        self.assertEqual(self.wait_until_ended(), 0)
        self.desktop.drain()
        board = self.desktop.atom("_LINTARO_GRADE_BOARD")
        changes = [e for e in self.desktop.events[closing:] if e.type == X.PropertyNotify and e.atom == board]
        self.assertEqual(changes, [], "a lesson was graded at the end")

    def test_the_code_table_returns_activation_and_focus_to_its_lesson(self):
        self.launch()
        self.open_lesson(6, 5)  # CHR$
        self.desktop.type('"K"')  # the first answer, right
        self.desktop.keys("Tab", "Tab", "Tab", "space")
        table = self.desktop.window(CODES)
        self.desktop.wait_active(CODES)
        self.assert_centred(table, self.desktop.outer_frame(self.main))
        self.assert_one_task_bar_entry(table)
        lesson = self.desktop.top_levels()[LESSONS[5]]
        self.assertEqual(list(self.desktop.property(table, "WM_TRANSIENT_FOR", Xatom.WINDOW)), [lesson.id])
        for _ in range(2):
            self.desktop.close_window(CODES)
            self.desktop.wait_active(LESSONS[5])
            # The focus is still on "Коды": Space opens the table again, and no lesson.
            self.desktop.keys("space")
            self.desktop.wait_active(CODES)
        self.desktop.close_window(CODES)
        self.desktop.close_window(LESSONS[5])
        # One lesson opened, graded 3 from the answer typed before the table opened.
        self.wait_board(["", "", "", "", "", "3", "", "", "", "3.0"])

    def test_the_about_box_returns_activation_and_focus_to_the_main_window(self):
        self.launch()
        self.desktop.keys("Tab")  # focus on LEFT$
        about = self.open_about()
        self.assert_centred(about, (0, 0) + SCREEN)
        self.assert_one_task_bar_entry(about)
        self.desktop.close_window(ABOUT)
        self.desktop.wait_active(MAIN)
        self.desktop.keys("space")
        self.desktop.window(LESSONS[1])
        self.desktop.wait_active(LESSONS[1])

    def test_positions_follow_their_rules_after_the_main_window_moved(self):
        self.launch()
        self.desktop.move(self.main, 40, 60)
        self.desktop.wait_for(lambda: abs(self.desktop.outer_frame(self.main)[0] - 40) < 10, "the main window moved")
        moved = self.desktop.outer_frame(self.main)
        lesson = self.open_lesson(6, 5)
        self.assert_centred(lesson, (0, 0) + SCREEN)
        self.desktop.keys("Tab", "Tab", "Tab", "space")
        table = self.desktop.window(CODES)
        self.assert_centred(table, moved)
        self.desktop.close_window(CODES)
        self.desktop.close_window(LESSONS[5])
        self.desktop.wait_active(MAIN)
        about = self.open_about()
        self.assert_centred(about, (0, 0) + SCREEN)

    def test_qt_hears_no_command_line_options(self):
        # Were they passed on, the program would run on the offscreen platform and show nothing here.
        main = self.launch(["-platform", "offscreen", "-reverse", "-stylesheet", "/nonexistent"])
        self.assert_centred(main, (0, 0) + SCREEN)
        self.desktop.close_window(MAIN)
        self.assertEqual(self.wait_until_ended(), 0)

    def test_at_scale_two_windows_are_centred_to_the_device_pixel(self):
        self.launch(QT_SCALE_FACTOR="2")
        self.assert_centred(self.main, (0, 0) + SCREEN)
        self.open_lesson(6, 5)
        self.desktop.keys("Tab", "Tab", "Tab", "space")
        table = self.desktop.window(CODES)
        self.desktop.wait_active(CODES)
        self.assert_centred(table, self.desktop.outer_frame(self.main))
        # On screen: the table's client area starts right inside its frame.
        inner = self.desktop.to_root(table, 0, 0)
        self.desktop.wait_for(lambda: self.desktop.pixels((inner.x, inner.y + 60, 1, 1)) == [[BUTTON_FACE]],
                              "the code table painted")
        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            self.desktop.screenshot(os.path.join(SCREENSHOTS, "scale2-%s.png" % SETUP))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="The real program on Xvfb under one window-manager set-up; "
                                                 "arguments after these go to unittest (-k PATTERN, a test's name).")
    parser.add_argument("setup", choices=("openbox", "xfwm4", "none"))
    parser.add_argument("program")
    parser.add_argument("--screenshots", metavar="DIR", help="where the scale-two screenshot is written")
    arguments, rest = parser.parse_known_args()
    SETUP, PROGRAM, SCREENSHOTS = arguments.setup, arguments.program, arguments.screenshots
    unittest.main(argv=[sys.argv[0], "-v"] + rest)
