"""A private desktop for one run: an X server with a window manager, a session
bus with the accessibility bus and its registry. Nothing of the user's desktop
is reached: every address points into this session."""

import os
import shutil
import subprocess
import tempfile

import waiting
import x_session


def _wait_until(predicate, what):
    return waiting.wait_until(predicate, what, timeout=10.0)


class DesktopSession:
    def __init__(self):
        self._processes = []
        self._folder = tempfile.mkdtemp(prefix="lintaro-a11y-")
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self._folder,
            "XDG_RUNTIME_DIR": self._folder,
            "XDG_CONFIG_HOME": os.path.join(self._folder, "config"),
            "XDG_DATA_HOME": os.path.join(self._folder, "data"),
            "LC_ALL": "C.UTF-8",
            "NO_AT_BRIDGE": "0",
        }

    def __enter__(self):
        try:
            self.env["DISPLAY"] = x_session.start_xvfb(self._start, (1024, 768))
            self._start_window_manager()
            self._start_session_bus()
            self._start_accessibility_bus()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self._processes):
            x_session.stop(process)
        self._processes.clear()
        shutil.rmtree(self._folder, ignore_errors=True)

    def start_program(self, argv, extra_env, output_path=None):
        """The program (or another process a suite watches), with its output kept in
        output_path, by default in the session's folder, for reports."""
        program = waiting.WatchedProgram(argv, output_path or os.path.join(self._folder, "program.log"),
                                         env=dict(self.env, **extra_env), start_new_session=True)
        self._processes.append(program.process)
        return program

    def run(self, argv):
        return subprocess.run(argv, env=self.env, check=True, capture_output=True, text=True).stdout

    def _start(self, argv, **kwargs):
        # Each in a session of its own: a helper that signals its process group
        # must not reach the test or the other servers.
        process = subprocess.Popen(argv, env=self.env, stdout=kwargs.pop("stdout", subprocess.DEVNULL),
                                   stderr=subprocess.DEVNULL, start_new_session=True, **kwargs)
        self._processes.append(process)
        return process

    # Under heavy load openbox now and then ends at once with status 1 and no
    # message, on a display that is otherwise fine; a second start takes.
    def _start_window_manager(self, attempts=3):
        for attempt in range(attempts):
            window_manager = self._start(["openbox", "--sm-disable"])
            try:
                x_session.wait_for_window_manager(self.env, process=window_manager)
                return
            except x_session.WindowManagerExited:
                if attempt == attempts - 1:
                    raise

    def _start_session_bus(self):
        bus = self._start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("the session bus gave no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    # The launcher starts the accessibility bus and answers org.a11y.Bus on the
    # session bus; the registry then joins the accessibility bus.
    def _start_accessibility_bus(self):
        self._start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

        def address():
            result = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                     "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                    env=self.env, capture_output=True, text=True)
            return result.stdout.strip() if result.returncode == 0 else None
        # Clients find the bus through org.a11y.Bus, as on a desktop: Qt 6.4 given
        # AT_SPI_BUS_ADDRESS connects but never registers with the registry.
        self.accessibility_bus = _wait_until(address, "the accessibility bus")
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                        "variant:boolean:true"], env=self.env, check=True, capture_output=True)
        self._start(["/usr/libexec/at-spi2-registryd"])

        def registry():
            result = subprocess.run(["dbus-send", "--bus=" + self.accessibility_bus, "--print-reply",
                                     "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.atspi.Registry"],
                                    env=self.env, capture_output=True, text=True)
            return "boolean true" in result.stdout
        _wait_until(registry, "the accessibility registry")
