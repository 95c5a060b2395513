"""The real program started in environments that cannot work as given: scale
factors Qt cannot draw with, Qt platforms that cannot be loaded, no font with
Cyrillic letters, no session bus, a session bus that never answers. Each case runs the program on an X server of
its own (Xvfb, no window manager) and checks from the outside what a learner
meets: the exit status (no signal, so no core), what the program printed, and
whether the main window was mapped and at what size.

Run: environment_test.py PROGRAM QT_PLATFORM_PLUGIN_DIR
"""

import contextlib
import os
import pwd
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

from Xlib import X, display

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import waiting  # noqa: E402
import x_session  # noqa: E402

PROGRAM = PLATFORM_PLUGINS = None
SCREEN = (1280, 1024)
MAIN = "Функции обработки символьных переменных"
TIMEOUT = 15

SCALE_IGNORED = "Lintaro: %s=%s is ignored: a scale factor must be a number from 0.25 to 8"
NO_FONT = ("Lintaro: no installed font has Cyrillic letters, so the text cannot be read; "
           "install the package fonts-liberation2")
NO_WAYLAND_PLUGIN = ("Lintaro cannot start on this Wayland desktop: Qt's Wayland platform plugin is not installed "
                     "(install qt6-wayland), and no X server is reachable")

# Cases where the program goes on: the variables set, the one line it prints
# (None: nothing), and the main window's size as a multiple of its own size.
RUNNING = [
    ({"QT_SCALE_FACTOR": "-1"}, SCALE_IGNORED % ("QT_SCALE_FACTOR", "-1"), 1),
    ({"QT_SCALE_FACTOR": "0"}, SCALE_IGNORED % ("QT_SCALE_FACTOR", "0"), 1),
    ({"QT_SCALE_FACTOR": "0.001"}, SCALE_IGNORED % ("QT_SCALE_FACTOR", "0.001"), 1),
    ({"QT_SCALE_FACTOR": "nan"}, SCALE_IGNORED % ("QT_SCALE_FACTOR", "nan"), 1),
    ({"QT_SCALE_FACTOR": "inf"}, SCALE_IGNORED % ("QT_SCALE_FACTOR", "inf"), 1),
    ({"QT_SCALE_FACTOR": "1e6"}, SCALE_IGNORED % ("QT_SCALE_FACTOR", "1e6"), 1),
    ({"QT_SCALE_FACTOR": "two"}, SCALE_IGNORED % ("QT_SCALE_FACTOR", "two"), 1),
    ({"QT_SCALE_FACTOR": "2"}, None, 2),
    ({"QT_SCREEN_SCALE_FACTORS": "inf"}, SCALE_IGNORED % ("QT_SCREEN_SCALE_FACTORS", "inf"), 1),
    ({"QT_SCREEN_SCALE_FACTORS": "screen=1e6"}, SCALE_IGNORED % ("QT_SCREEN_SCALE_FACTORS", "screen=1e6"), 1),
    ({"QT_SCREEN_SCALE_FACTORS": "2"}, None, 2),
    ({"FONTCONFIG_FILE": "{empty_font_config}"}, NO_FONT, None),
]

# Cases where the program cannot start: it prints one line and ends with status 1.
NOT_STARTING = [
    ({"QT_QPA_PLATFORM": "bogus"},
     "Lintaro cannot start: Qt has no platform plugin for QT_QPA_PLATFORM=bogus (installed: "),
    ({"QT_QPA_PLATFORM": "bogus;nothing"},
     "Lintaro cannot start: Qt has no platform plugin for QT_QPA_PLATFORM=bogus;nothing (installed: "),
]

# Cases where no display is found: the whole line names each place looked at,
# {runtime} being the runtime folder and {absent} a display no X server has.
NO_DESKTOP = "Lintaro needs a graphical desktop: "
NO_DISPLAY = [
    ({"DISPLAY": None},
     "no X11 or Wayland display was found (DISPLAY is not set; no Wayland socket at {runtime}/wayland-0)"),
    ({"DISPLAY": "{absent}"},
     "no X11 or Wayland display was found (no X server answers on DISPLAY={absent}; "
     "no Wayland socket at {runtime}/wayland-0)"),
    ({"DISPLAY": None, "WAYLAND_DISPLAY": "lintaro-absent"},
     "no X11 or Wayland display was found (DISPLAY is not set; no Wayland socket at {runtime}/lintaro-absent)"),
    ({"DISPLAY": "{absent}", "WAYLAND_DISPLAY": "{runtime}/lintaro-absent"},
     "no X11 or Wayland display was found (no X server answers on DISPLAY={absent}; "
     "no Wayland socket at {runtime}/lintaro-absent)"),
    ({"DISPLAY": None, "WAYLAND_DISPLAY": "lintaro-absent", "XDG_RUNTIME_DIR": None},
     "no X11 or Wayland display was found (DISPLAY is not set; no Wayland socket, as XDG_RUNTIME_DIR is not set)"),
    ({"QT_QPA_PLATFORM": "xcb", "DISPLAY": None}, "no display was found for QT_QPA_PLATFORM=xcb (DISPLAY is not set)"),
    ({"QT_QPA_PLATFORM": "XCB", "DISPLAY": "{absent}"},
     "no display was found for QT_QPA_PLATFORM=XCB (no X server answers on DISPLAY={absent})"),
    ({"QT_QPA_PLATFORM": "wayland"}, "no display was found for QT_QPA_PLATFORM=wayland (no Wayland socket at "
                                     "{runtime}/wayland-0)"),
    # A name Qt has no plugin for is passed over; one place is told once.
    ({"QT_QPA_PLATFORM": "bogus;xcb;wayland;XCB", "DISPLAY": "{absent}"},
     "no display was found for QT_QPA_PLATFORM=bogus;xcb;wayland;XCB (no X server answers on DISPLAY={absent}; "
     "no Wayland socket at {runtime}/wayland-0)"),
]


def absent_display():
    """A display number above the test servers' range that no X server holds."""
    for number in range(30000, 30100):
        if not any(os.path.exists(path % number) for path in ("/tmp/.X%d-lock", "/tmp/.X11-unix/X%d")):
            return ":%d" % number
    raise RuntimeError("no free display number from :30000 to :30099")


class Session:
    """An X server of its own and a private runtime folder and home."""

    def __init__(self):
        self.started = x_session.Started()
        self.folder = tempfile.TemporaryDirectory(prefix="lintaro-environment-")
        os.chmod(self.folder.name, 0o700)
        self.runtime = self.path("runtime")
        os.mkdir(self.runtime, 0o700)
        os.mkdir(self.path("home"))
        self.display_name = x_session.start_xvfb(self.start, SCREEN, "-br", timeout=TIMEOUT)
        self.x = display.Display(self.display_name)
        with open(self.path("empty-fonts.conf"), "w", encoding="utf-8") as config:
            config.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                         "<fontconfig><cachedir>%s</cachedir></fontconfig>\n" % self.path("font-cache"))

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def start(self, argv, **options):
        return self.started(argv, **options)

    def env(self, changes):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "DBUS_", "AT_SPI_")) and k not in ("WAYLAND_DISPLAY", "SESSION_MANAGER")}
        env.update(DISPLAY=self.display_name, XDG_RUNTIME_DIR=self.runtime, HOME=self.path("home"), LC_ALL="C.UTF-8")
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = self.fill(value)
        return env

    def fill(self, text):
        return text.format(empty_font_config=self.path("empty-fonts.conf"), runtime=self.runtime,
                           absent=absent_display())

    def autolaunched_bus(self):
        """The process id of the bus D-Bus autolaunched for this display, if any."""
        machine = ""
        for path in ("/var/lib/dbus/machine-id", "/etc/machine-id"):
            if os.path.exists(path):
                with open(path, encoding="ascii") as file:
                    machine = file.read().strip()
                break
        selection = self.x.intern_atom("_DBUS_SESSION_BUS_SELECTION_%s_%s" % (pwd.getpwuid(os.getuid()).pw_name,
                                                                               machine), only_if_exists=True)
        owner = self.x.get_selection_owner(selection) if selection else X.NONE
        if getattr(owner, "id", owner) == X.NONE:
            return None
        pid = owner.get_full_property(self.x.intern_atom("_DBUS_SESSION_BUS_PID"), X.AnyPropertyType)
        return int(pid.value[0]) if pid else 0

    def close(self):
        bus = self.autolaunched_bus()
        if bus:
            os.kill(bus, signal.SIGTERM)
        self.x.close()
        self.started.stop_all()
        self.folder.cleanup()


class Run:
    """One run of the program, its error output in a file (a pipe could fill and block it)."""

    def __init__(self, session, changes, argv=None):
        self.session = session
        self.output = tempfile.TemporaryFile()
        self.process = subprocess.Popen(argv or [PROGRAM], env=session.env(changes), stdout=subprocess.DEVNULL,
                                        stderr=self.output)

    def lines(self):
        self.output.seek(0)
        return self.output.read().decode("utf-8", "replace").splitlines()

    def seen(self):
        return "status %s, printed %r" % (self.process.poll(), self.lines())

    def main_window_size(self, timeout=TIMEOUT):
        """The mapped main window's size, once it is mapped (bounded wait)."""
        x = self.session.x
        utf8 = x.intern_atom("UTF8_STRING")
        name_atom = x.intern_atom("_NET_WM_NAME")

        def mapped_size():
            for window in x.screen().root.query_tree().children:
                name = window.get_full_property(name_atom, utf8)
                if name and name.value.decode() == MAIN and window.get_attributes().map_state == X.IsViewable:
                    geometry = window.get_geometry()
                    return geometry.width, geometry.height
            if self.process.poll() is not None:
                raise AssertionError("no main window was mapped: " + self.seen())
            return None
        return waiting.wait_until(mapped_size, "the main window to be mapped", timeout, seen=self.seen)

    def wait(self):
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError("still running after %d s: %s" % (TIMEOUT, self.seen())) from None

    def stop(self):
        x_session.stop(self.process)
        self.output.close()


class EnvironmentTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = Session()
        run = cls.run_program({})
        try:
            cls.own_size = run.main_window_size()
            cls.own_lines = run.lines()
        finally:
            run.stop()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    @classmethod
    def run_program(cls, changes, argv=None):
        return Run(cls.session, changes, argv)

    @contextlib.contextmanager
    def started(self, changes, argv=None):
        """The run, stopped when the block ends, so that no two runs' windows are seen together."""
        run = self.run_program(changes, argv)
        try:
            yield run
        finally:
            run.stop()

    def assert_ends_with_one_line(self, run, line):
        status = run.wait()
        self.assertEqual(status, 1, run.seen())
        lines = run.lines()
        self.assertEqual(len(lines), 1, run.seen())
        self.assertTrue(lines[0].startswith(line), run.seen())

    def test_the_desktop_itself_gets_no_warning(self):
        self.assertEqual(self.own_lines, [])

    def test_values_that_cannot_work_are_ignored_with_one_line_and_the_program_goes_on(self):
        for changes, line, scale in RUNNING:
            with self.subTest(**changes), self.started(changes) as run:
                size = run.main_window_size()
                if scale is not None:
                    self.assertEqual(size, (self.own_size[0] * scale, self.own_size[1] * scale), run.seen())
                self.assertIsNone(run.process.poll(), run.seen())
                self.assertEqual(run.lines(), [line] if line else [])

    def test_a_platform_that_cannot_be_used_ends_with_one_line_and_status_1(self):
        for changes, line in NOT_STARTING:
            with self.subTest(**{k: str(v) for k, v in changes.items()}), self.started(changes) as run:
                self.assert_ends_with_one_line(run, line)

    def test_a_display_not_found_is_named_in_the_one_line(self):
        for changes, line in NO_DISPLAY:
            with self.subTest(**{k: str(v) for k, v in changes.items()}), self.started(changes) as run:
                self.assertEqual(run.wait(), 1, run.seen())
                self.assertEqual(run.lines(), [NO_DESKTOP + self.session.fill(line)])

    def test_without_the_wayland_plugin_the_program_ends_with_one_line(self):
        # Qt's platform plugins are hidden behind an empty folder in a mount
        # namespace of the program's own, as on a system without qt6-wayland.
        empty = self.session.path("no-plugins")
        os.makedirs(empty, exist_ok=True)
        if subprocess.run(["unshare", "--user", "--map-root-user", "--mount", "true"],
                          stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("no mount namespace can be made here")
        listening = self.wayland_socket("wayland-listening", listen=True)
        hidden = ["unshare", "--user", "--map-root-user", "--mount", "sh", "-c", 'mount --bind "$1" "$2" && exec "$3"',
                  "sh", empty, PLATFORM_PLUGINS, PROGRAM]
        cases = [
            ({}, NO_WAYLAND_PLUGIN),
            ({"QT_QPA_PLATFORM": "wayland"},
             "Lintaro cannot start: Qt has no platform plugin for QT_QPA_PLATFORM=wayland (none is installed); "
             "for Wayland, install qt6-wayland"),
        ]
        for changes, line in cases:
            with self.subTest(**changes), \
                    self.started(dict(changes, DISPLAY=None, WAYLAND_DISPLAY=listening), hidden) as run:
                self.assert_ends_with_one_line(run, line)

    def test_a_platform_plugin_that_fails_to_start_ends_with_one_line_and_status_1(self):
        if not any(name.startswith("libqwayland") for name in os.listdir(PLATFORM_PLUGINS)):
            self.skipTest("qt6-wayland is not installed")
        # A socket nobody listens on: Qt's Wayland plugin loads, cannot
        # connect, and Qt gives up with a fatal message.
        refusing = self.wayland_socket("wayland-refusing", listen=False)
        with self.started({"DISPLAY": None, "WAYLAND_DISPLAY": refusing}) as run:
            self.assert_ends_with_one_line(run, 'Lintaro cannot start on Qt\'s platform "wayland": ')

    def test_without_a_session_bus_none_is_autolaunched(self):
        # D-Bus autolaunch through the X server starts a bus and names it on
        # the display in a selection; with HOME read-only or missing it fails
        # after seconds instead.
        home = self.session.path("bus-home")
        os.makedirs(home, exist_ok=True)
        with self.started({"HOME": home}) as run:
            run.main_window_size()
            self.assertIsNone(run.process.poll(), run.seen())
            self.assertIsNone(self.session.autolaunched_bus(), "the program had D-Bus autolaunch a session bus")
            self.assertFalse(os.path.exists(os.path.join(home, ".dbus")))
            self.assertEqual(run.lines(), [])

    def test_a_session_bus_that_exists_is_used(self):
        # Screen readers reach the program through the session bus: found by
        # its address, or as the bus socket in the runtime folder.
        socket_path = os.path.join(self.session.runtime, "bus")
        address = "unix:path=" + socket_path
        bus = self.session.start(["dbus-daemon", "--session", "--nofork", "--print-address", "--address=" + address],
                                 stdout=subprocess.PIPE)
        self.addCleanup(x_session.stop, bus)
        self.addCleanup(lambda: os.path.exists(socket_path) and os.unlink(socket_path))
        self.assertTrue(bus.stdout.readline(), "the session bus gave no address")
        for changes in ({"DBUS_SESSION_BUS_ADDRESS": address}, {}):
            with self.subTest(**changes), self.started(changes) as run:
                run.main_window_size()
                self.assertIn(run.process.pid, self.bus_clients(address), run.seen())

    def test_a_session_bus_that_never_answers_does_not_hold_the_window_back(self):
        # Qt's first call for the session bus waits in dbus_bus_register with
        # no time limit; a socket that accepts and says nothing held the window
        # for ever. The bound is generous: it is no timing of the program.
        path = self.session.path("silent-bus")
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(server.close)
        self.addCleanup(lambda: os.path.exists(path) and os.unlink(path))
        server.bind(path)
        server.listen(8)
        with self.started({"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + path}) as run:
            run.main_window_size(timeout=10)
            self.assertIsNone(run.process.poll(), run.seen())
            self.assertEqual(run.lines(), ["Lintaro: the session bus (unix:path=%s) does not answer; "
                                           "screen readers reach the program once it does" % path])

    @staticmethod
    def bus_clients(address):
        """The process ids of the bus's connections."""
        def call(method, *arguments):
            return subprocess.run(["dbus-send", "--bus=" + address, "--print-reply=literal", "--dest=org.freedesktop.DBus",
                                   "/org/freedesktop/DBus", "org.freedesktop.DBus." + method, *arguments],
                                  capture_output=True, text=True, timeout=TIMEOUT).stdout
        names = [name for name in call("ListNames").split() if name.startswith(":")]
        pids = set()
        for name in names:
            reply = call("GetConnectionUnixProcessID", "string:" + name).split()
            if reply and reply[-1].isdigit():
                pids.add(int(reply[-1]))
        return pids

    def wayland_socket(self, name, listen):
        path = os.path.join(self.session.runtime, name)
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(server.close)
        self.addCleanup(lambda: os.path.exists(path) and os.unlink(path))
        server.bind(path)
        if listen:
            server.listen(1)
        return name



if __name__ == "__main__":
    PROGRAM, PLATFORM_PLUGINS = sys.argv[1:3]
    unittest.main(argv=[sys.argv[0], "-v"])
