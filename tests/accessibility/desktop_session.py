"""A private desktop for one run: an X server with a window manager, a session
bus with the accessibility bus and its registry. Nothing of the user's desktop
is reached: every address points into this session."""

import argparse
import faulthandler
import os
import shutil
import signal
import subprocess
import sys
import tempfile

import accessibility_bus
import waiting
import x_session


class DesktopSession:
    def __init__(self):
        self.started = x_session.Started()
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

    @property
    def folder(self):
        """The session's private folder (short, under the temporary folder), removed at its end."""
        return self._folder

    def __enter__(self):
        try:
            self.env["DISPLAY"] = x_session.start_xvfb(self._start, (1024, 768))
            self._start_window_manager()
            self._start_session_bus()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        self.started.stop_all()
        shutil.rmtree(self._folder, ignore_errors=True)

    def start_program(self, argv, extra_env, output_path=None):
        """The program (or another process a suite watches), with its output kept in
        output_path, by default in the session's folder, for reports."""
        program = waiting.WatchedProgram(argv, output_path or os.path.join(self._folder, "program.log"),
                                         env=dict(self.env, **extra_env), start_new_session=True)
        self.started.adopt(program.process)
        return program

    def run(self, argv):
        return subprocess.run(argv, env=self.env, check=True, capture_output=True, text=True).stdout

    def _start(self, argv, env=None, **kwargs):
        return self.started(argv, env=env or self.env, **kwargs)

    def _start_window_manager(self):
        x_session.start_window_manager("openbox", self._start, self.env)

    def _start_session_bus(self):
        self.accessibility_bus = accessibility_bus.start(self._start, self.env)


def walk_main(add_arguments, walk, failures=()):
    """The main() of a walk through the program on a private desktop: the command
    line as add_arguments(parser) describes it, then walk(session, arguments) in a
    DesktopSession, which returns the exit status. A failure of the kinds given is
    printed as one FAIL line, with status 1; a run ended from outside says by
    which signal, and where it stood."""
    for number in (signal.SIGTERM, signal.SIGHUP):
        faulthandler.register(number, chain=True)
    parser = argparse.ArgumentParser()
    add_arguments(parser)
    arguments = parser.parse_args()
    with DesktopSession() as session:
        try:
            return walk(session, arguments)
        except failures as failure:
            print("FAIL: %s" % failure, file=sys.stderr)
            return 1
