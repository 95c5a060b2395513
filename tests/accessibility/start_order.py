#!/usr/bin/python3
"""Whatever the order in which the program and a screen reader start, the
screen reader hears the program: a listener for focus and window events, in a
process of its own as a screen reader is, must get the program's events when
it was registered before the program started, after it had started (setting
ScreenReaderEnabled, as screen readers do, on a desktop where accessibility
was off), and in the window between the program's question to the registry
about registered listeners and its subscription to news of new ones.

Usage: start_order.py PROGRAM [--listen]
With --listen, this is the listener: it registers on a line "register" from
stdin, answers "registered", then prints each of Lintaro's events."""

import argparse
import os
import select
import signal
import subprocess
import sys

sys.path[:0] = [os.path.dirname(os.path.abspath(__file__)),
                os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")]
import waiting  # noqa: E402

TIMEOUT = 20.0
# One event only: each registration after the first would reach the program's
# subscription and bring the first one along.
EVENTS = ["object:state-changed:focused"]


def listen():
    import pyatspi
    from gi.repository import GLib

    def on_event(event):
        try:
            if event.host_application and event.host_application.name == "Lintaro":
                print("event %s %s" % (event.type, event.source.name), flush=True)
        except GLib.Error:  # gone by now
            pass

    def on_command(channel, condition):
        if sys.stdin.readline().strip() == "register":
            for name in EVENTS:
                pyatspi.Registry.registerEventListener(on_event, name)
            print("registered", flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN, on_command)
    print("ready", flush=True)
    pyatspi.Registry.start()


class Failure(Exception):
    pass


def read_line(process, what, timeout=TIMEOUT):
    ready, _, _ = select.select([process.stdout], [], [], timeout)
    if not ready:
        raise Failure("waited %.0f s for %s" % (timeout, what))
    return process.stdout.readline().strip()


class Run:
    """One desktop session with the listener in it."""

    def __init__(self, session, program):
        self.session, self.program_path, self.program = session, program, None
        self.listener = session._start(["/usr/bin/python3", "-B", os.path.abspath(__file__), program, "--listen"],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if read_line(self.listener, "the listener to start") != "ready":
            raise Failure("the listener did not start")

    def set_status(self, name, value):
        self.session.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                          "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:" + name,
                          "variant:boolean:" + ("true" if value else "false")])

    def register(self):
        self.listener.stdin.write("register\n")
        self.listener.stdin.flush()

    def registered(self):
        if read_line(self.listener, "the listener to register") != "registered":
            raise Failure("the listener did not register")

    def start_program(self):
        self.program = self.session.start_program([self.program_path], {"QT_QPA_PLATFORM": "xcb"})

    def wait_for_window(self):
        def shown():
            if self.program.poll() is not None:
                raise Failure("the main window never appeared; " + self.program.report())
            return "Функции обработки" in self.session.run(["wmctrl", "-l"])
        waiting.wait_until(shown, "the main window", TIMEOUT, seen=self.program.report)

    def heard(self):
        """Presses Tab in the program until the listener hears one of its events."""
        def pressed_and_heard():
            self.session.run(["xdotool", "key", "Tab"])
            ready, _, _ = select.select([self.listener.stdout], [], [], 0.5)
            return bool(ready) and self.listener.stdout.readline().startswith("event")
        try:
            # The half second the listener is given after each Tab is the wait between tries.
            return waiting.wait_until(pressed_and_heard, "the listener to hear an event", TIMEOUT, idle=lambda _: None)
        except waiting.TimedOut:
            return False


def before(run):
    run.register()
    run.registered()
    run.start_program()
    run.wait_for_window()


def after(run):
    run.set_status("IsEnabled", False)
    run.start_program()
    run.wait_for_window()
    run.set_status("ScreenReaderEnabled", True)
    run.register()
    run.registered()


def in_the_window(run):
    """The registry is held (SIGSTOP) while the program starts, so the program's
    question about the registered listeners waits there; the listener's
    registration then queues behind it. Let go, the registry answers the
    program (no listener) and takes the registration at once: its news go out
    before the program, still waiting for the answer, can have subscribed."""
    monitor = run.session._start(["dbus-monitor", "--address", run.session.accessibility_bus,
                                  "type='method_call',member='GetRegisteredEvents'",
                                  "type='method_call',member='RegisterEvent'"],
                                 stdout=subprocess.PIPE, text=True)
    read_line(monitor, "the bus monitor to start")
    registry = next(p.pid for p in run.session.started.processes if p.args[0].endswith("at-spi2-registryd"))
    os.kill(registry, signal.SIGSTOP)
    try:
        run.start_program()
        for call, then in (("GetRegisteredEvents", run.register), ("RegisterEvent", None)):
            while "member=" + call not in read_line(monitor, "a call to %s" % call):
                pass
            if then:
                then()
    finally:
        os.kill(registry, signal.SIGCONT)
    run.registered()
    run.wait_for_window()


CASES = [("screen reader before the program", before), ("screen reader after the program", after),
         ("screen reader in the race window", in_the_window)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--listen", action="store_true")
    args = parser.parse_args()
    if args.listen:
        return listen()

    from desktop_session import DesktopSession
    failed = []
    for name, case in CASES:
        with DesktopSession() as session:
            try:
                run = Run(session, args.program)
                case(run)
                if not run.heard():
                    failed.append("%s: no event of the program reached the screen reader" % name)
            except (Failure, waiting.TimedOut) as failure:
                failed.append("%s: %s" % (name, failure))
        print("%s: %s" % (name, "fail" if failed and failed[-1].startswith(name) else "pass"))
    for failure in failed:
        print("FAIL: %s" % failure, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
