"""The one bounded wait of the suites that drive the real program, and the
program itself started so that a failed wait can say what it last printed."""

import subprocess
import textwrap
import time


class TimedOut(AssertionError):
    """A bounded wait ran out; its message says what was awaited and what was seen."""


def wait_until(predicate, what, timeout, idle=None, seen=None):
    """Calls predicate until it returns a true value, and returns that value.
    Between calls idle(seconds) waits at most that long for something to happen
    (an X event, a D-Bus message); without idle, 20 ms pass. predicate may raise
    to stop at once (the program ended). After timeout seconds raises TimedOut
    naming what (a text, or a function that says it then), followed by what
    seen() reports (windows, events, the program)."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        left = deadline - time.monotonic()
        if left <= 0:
            break
        (idle or time.sleep)(min(left, 0.02))
    message = "waited %.0f s for %s" % (timeout, what() if callable(what) else what)
    if seen is not None:
        message += "; what was seen:\n" + textwrap.indent(seen().rstrip("\n"), "  ")
    raise TimedOut(message)


class WatchedProgram:
    """A process whose output (stdout and stderr together) goes to a file, so
    that a report can quote its last lines; its status is read without waiting."""

    def __init__(self, argv, output_path, **popen_options):
        self.argv = list(argv)
        self.output_path = output_path
        with open(output_path, "ab") as output:
            self.process = subprocess.Popen(self.argv, stdout=output, stderr=subprocess.STDOUT, **popen_options)

    @property
    def pid(self):
        return self.process.pid

    def poll(self):
        return self.process.poll()

    def wait(self, timeout=None):
        return self.process.wait(timeout)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()

    def status(self):
        code = self.process.poll()
        if code is None:
            return "running"
        return "ended by signal %d" % -code if code < 0 else "ended with status %d" % code

    def last_output(self, lines=10):
        try:
            with open(self.output_path, encoding="utf-8", errors="replace") as output:
                tail = output.read().splitlines()[-lines:]
        except OSError as error:
            return "(its output cannot be read: %s)" % error
        return "\n".join(tail) if tail else "(nothing)"

    def report(self):
        return "the program: %s; its last output:\n%s" % (self.status(), textwrap.indent(self.last_output(), "  "))
