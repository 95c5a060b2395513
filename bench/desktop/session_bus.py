#!/usr/bin/python3
"""Start-up against the session bus, on Xvfb with openbox: the time from the
program's start to its main window mapped (the X server's map state, looked at
every 20 ms) with a session bus that answers, with one that accepts the
connection and never answers, and with one that takes the authentication and
never answers the Hello call; then, for a bus that answers once the window is
mapped, the time from its first answer to the program listed on the
accessibility bus with its main window (looked at about every 100 ms, a client
process each time).

Usage: bench/desktop/session_bus.py PROGRAM [RUNS]     (default 5 runs a case)"""

import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "tests", "accessibility"),
                os.path.join(HERE, "..", "..", "tests", "support")]
from desktop_session import DesktopSession  # noqa: E402
from held_bus import HeldBus  # noqa: E402
import late_session_bus  # noqa: E402
import waiting  # noqa: E402

TIMEOUT = 30.0


def one_run(program_path, case):
    with DesktopSession() as session:
        bus = HeldBus(os.path.join(session.folder, "held-bus"),
                      late_session_bus.socket_of(session.env["DBUS_SESSION_BUS_ADDRESS"]), case == "silent Hello")
        try:
            if case == "answering bus":
                bus.let_go()
            started = time.monotonic()
            program = session.start_program([program_path], {"DBUS_SESSION_BUS_ADDRESS": bus.address,
                                                             "QT_QPA_PLATFORM": "xcb"})
            waiting.wait_until(lambda: late_session_bus.main_window_mapped(session), "the main window", TIMEOUT,
                               seen=program.report)
            mapped = time.monotonic() - started
            if case != "answering late":
                return mapped
            answered = time.monotonic()
            bus.let_go()
            waiting.wait_until(lambda: late_session_bus.LINTARO in late_session_bus.applications(session),
                               "the program on the accessibility bus", TIMEOUT, idle=lambda _: time.sleep(0.1),
                               seen=program.report)
            return time.monotonic() - answered
        finally:
            bus.close()


def main():
    program_path = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    for case, what in (("answering bus", "start to main window mapped"),
                       ("silent bus", "start to main window mapped"),
                       ("silent Hello", "start to main window mapped"),
                       ("answering late", "bus's answer to the program on the accessibility bus")):
        times = [one_run(program_path, case) for _ in range(runs)]
        print("%-15s %s: median %.0f ms, least %.0f ms, most %.0f ms (%d runs)" % (
            case, what, 1000 * statistics.median(times), 1000 * min(times), 1000 * max(times), runs))


if __name__ == "__main__":
    main()
