"""The real program in a Wayland session that has XWayland: weston's headless
backend. The program must choose the X server, where it can place its windows,
and map the main window where the position rule puts it. Weston tells no frame
before mapping, so the rule centres the window's inner size. What weston's
window manager was asked is read from its own log of X requests (weston's shell
places the first X11 window after its start by its own choice whatever it asks).

Run: xwayland_test.py PROGRAM
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

from Xlib import display

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import waiting  # noqa: E402
import x_session  # noqa: E402

PROGRAM = None
MAIN = "Функции обработки символьных переменных"
TIMEOUT = 15


class XWaylandTest(unittest.TestCase):
    program = None

    # Weston reports through its log file, with no event to wait on: the wait re-checks every 20 ms.
    def wait_for(self, predicate, what):
        return waiting.wait_until(predicate, what, TIMEOUT, seen=self.report)

    def report(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as text:
                log = text.read().splitlines()[-12:]
        except OSError as error:
            log = ["(cannot be read: %s)" % error]
        lines = ["weston's last log lines:"] + ["  " + line for line in log]
        if self.program is not None:
            lines.append(self.program.report())
        return "\n".join(lines)

    def setUp(self):
        runtime = tempfile.TemporaryDirectory(prefix="lintaro-weston-")
        self.addCleanup(runtime.cleanup)
        os.chmod(runtime.name, 0o700)
        log = self.log = os.path.join(runtime.name, "weston.log")
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR")}
        self.env.update(XDG_RUNTIME_DIR=runtime.name, WAYLAND_DISPLAY="lintaro-test", LC_ALL="C.UTF-8")
        weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=lintaro-test", "--xwayland",
                                   "--log=" + log, "--logger-scopes=log,xwm-wm-x11"],
                                  env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(x_session.stop, weston)

        def x_display():
            if not os.path.exists(log):
                return None
            with open(log, encoding="utf-8", errors="replace") as text:
                found = re.search(r"xserver listening on display (:\d+)", text.read())
            return found and found.group(1)
        self.env["DISPLAY"] = self.wait_for(x_display, "weston's X server")

    def test_the_program_runs_on_xwayland_with_the_main_window_placed_by_the_rule(self):
        # The first X client starts XWayland; the window manager comes up with it.
        x = display.Display(self.env["DISPLAY"])
        self.addCleanup(x.close)
        root = x.screen().root
        utf8 = x.intern_atom("UTF8_STRING")
        self.wait_for(lambda: root.get_full_property(x.intern_atom("_NET_SUPPORTING_WM_CHECK"), 0), "weston's X window manager")
        program = self.program = waiting.WatchedProgram([PROGRAM], self.log + ".program", env=self.env)
        self.addCleanup(program.stop)

        def main_window():
            for frame in root.query_tree().children:
                for window in [frame] + list(frame.query_tree().children):
                    name = window.get_full_property(x.intern_atom("_NET_WM_NAME"), utf8)
                    if name and name.value.decode() == MAIN and window.get_attributes().map_state == 2:
                        return window
            return None
        main = self.wait_for(main_window, "the main window on XWayland")
        screen = root.get_geometry()
        size = main.get_geometry()
        expected = ((screen.width - size.width) // 2, (screen.height - size.height) // 2)
        def map_request():
            with open(self.log, encoding="utf-8", errors="replace") as text:
                found = re.search(r"XCB_MAP_REQUEST \(window %d, .* @ (-?\d+),(-?\d+)\)" % main.id, text.read())
            return found and (int(found.group(1)), int(found.group(2)))
        self.assertEqual(self.wait_for(map_request, "weston's record of the map request"), expected)
        self.assertIsNone(program.poll())


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"])
