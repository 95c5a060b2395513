#!/usr/bin/python3
"""A session bus that accepts the program's connections and holds them without
a word, from the start or once it has taken the authentication: the main
window is mapped (the X server says so) while the bus still says nothing, and
once the bus answers, the program joins the accessibility bus, where a screen
reader's client finds it and hears its events.

Usage: late_session_bus.py PROGRAM"""

import os
import subprocess
import sys

from Xlib import X, display, error

sys.path[:0] = [os.path.dirname(os.path.abspath(__file__)),
                os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")]
from desktop_session import DesktopSession  # noqa: E402
from held_bus import HeldBus  # noqa: E402
import start_order  # noqa: E402
import waiting  # noqa: E402

TIMEOUT = 20.0
MAIN = "Функции обработки символьных переменных"
# The applications on the accessibility bus and their windows, as a screen
# reader's client lists them: a line "application: window, window" each.
LIST_APPLICATIONS = ("import pyatspi\n"
                     "for app in pyatspi.Registry.getDesktop(0):\n"
                     "    if app is not None:\n"
                     "        print('%s: %s' % (app.name, ', '.join(window.name for window in app)))\n")
LINTARO = "Lintaro: " + MAIN


class Failure(Exception):
    pass


def socket_of(address):
    """The Unix socket of a D-Bus address: a path, or an abstract name with its zero byte."""
    for entry in address.split(";"):
        kind, _, pairs = entry.partition(":")
        if kind != "unix":
            continue
        for pair in pairs.split(","):
            key, _, value = pair.partition("=")
            if key == "path":
                return value
            if key == "abstract":
                return "\0" + value
    raise Failure("the session bus has no Unix socket: %s" % address)


def main_window_mapped(session):
    """Whether the X server has the main window mapped and viewable (its frame too)."""
    x = display.Display(session.env["DISPLAY"])
    try:
        utf8, name = x.intern_atom("UTF8_STRING"), x.intern_atom("_NET_WM_NAME")
        windows = [x.screen().root]
        while windows:
            window = windows.pop()
            try:
                title = window.get_full_property(name, utf8)
                if title and title.value.decode() == MAIN and window.get_attributes().map_state == X.IsViewable:
                    return True
                windows += window.query_tree().children
            except error.BadWindow:  # gone meanwhile
                pass
        return False
    finally:
        x.close()


def applications(session):
    return subprocess.run(["/usr/bin/python3", "-c", LIST_APPLICATIONS], env=session.env, capture_output=True,
                          text=True, timeout=TIMEOUT).stdout.splitlines()


def run(program_path, after_authentication):
    with DesktopSession() as session:
        bus = HeldBus(os.path.join(session.folder, "held-bus"), socket_of(session.env["DBUS_SESSION_BUS_ADDRESS"]),
                      after_authentication)
        try:
            listener = start_order.Run(session, program_path)
            program = session.start_program([program_path], {"DBUS_SESSION_BUS_ADDRESS": bus.address,
                                                             "QT_QPA_PLATFORM": "xcb"})

            def mapped():
                if program.poll() is not None:
                    raise Failure("the program ended; " + program.report())
                return main_window_mapped(session)
            waiting.wait_until(mapped, "the main window while the session bus says nothing", TIMEOUT,
                               seen=program.report)
            if not bus.held:
                raise Failure("the program never connected to the session bus")
            if any(line.startswith("Lintaro:") for line in applications(session)):
                raise Failure("the program is on the accessibility bus before the session bus answered")
            bus.let_go()
            waiting.wait_until(lambda: LINTARO in applications(session),
                               "the program on the accessibility bus once the session bus answered", TIMEOUT,
                               seen=lambda: "applications: %r\n%s" % (applications(session), program.report()))
            listener.register()
            listener.registered()
            if not listener.heard():
                raise Failure("no event of the program reached the screen reader once it had joined")
        finally:
            bus.close()


CASES = [("held from the start", False), ("held after the authentication", True)]


def main():
    failed = False
    for name, after_authentication in CASES:
        try:
            run(sys.argv[1], after_authentication)
            print("%s: pass" % name)
        except (Failure, start_order.Failure, waiting.TimedOut) as failure:
            print("FAIL: %s: %s" % (name, failure), file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
