"""A learner's keys and clicks at stated gaps, as the X server stamps them.

Input goes through XTest on a connection of its own. The gap before an input is
given to the X server with the input itself (XTest's delay: the server holds the
request that long), so it does not depend on how fast this process runs. Every
key and button the server takes is heard back as an XInput 2 raw event on the
root window, with the server's time, whichever window it goes to; each sending
returns the gaps the server stamped, and a gap that is not the one asked for is
an error of the input, told apart from a fault of the program.

A closing that is not input (a window manager's close request sent as a client
message) is stamped by a property change on a window of this connection, made
just before the message: the property event carries the server's time."""

import collections

from Xlib import X, XK, Xatom, display
from Xlib.ext import xinput, xtest
from Xlib.protocol import event as xevent, rq

_RAW_EVENT = rq.Struct(xinput.DEVICEID("deviceid"), rq.Card32("time"), rq.Card32("detail"),
                       xinput.DEVICEID("sourceid"))
# The raw events heard, by the core event kind that XTest sends for them.
_RAW_KINDS = {xinput.RawKeyPress: X.KeyPress, xinput.RawKeyRelease: X.KeyRelease,
              xinput.RawButtonPress: X.ButtonPress, xinput.RawButtonRelease: X.ButtonRelease}


Request = collections.namedtuple("Request", "message destination mask")


class GapMissed(RuntimeError):
    """The X server took an input at another gap than the one asked for."""


def allowed(gap_ms):
    """The stamped gaps that count as gap_ms: never shorter, and later by at most
    a scheduling slice (the server is held for the gap, then wakes)."""
    return range(gap_ms, gap_ms + max(10, gap_ms // 5) + 1)


class TimedInput:
    def __init__(self, display_name):
        self.x = display.Display(display_name)
        self.root = self.x.screen().root
        opcode = self.x.display.get_extension_major(xinput.extname)
        # Raw events reach every client that selects them from XInput 2.1 on.
        xinput.XIQueryVersion(display=self.x.display, opcode=opcode, major_version=2, minor_version=2)
        for raw in _RAW_KINDS:
            self.x.ge_add_event_data(opcode, raw, _RAW_EVENT)
        self.root.xinput_select_events([(xinput.AllMasterDevices, sum(1 << raw for raw in _RAW_KINDS))])
        self._heard = []  # ((kind, detail), time) of events heard and not yet taken
        self.stamp_window = self.root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent,
                                                    event_mask=X.PropertyChangeMask)
        self.stamp_atom = self.x.intern_atom("LINTARO_TEST_STAMP")
        self.x.sync()
        self._drain()

    def close(self):
        self.x.close()

    # --- inputs: lists of (XTest event type, detail, x, y)

    def keys(self, *names):
        """A chord (alt, F4) or one key: pressed in order, released in reverse."""
        codes = [self._keycode(name) for name in names]
        return [(X.KeyPress, code, 0, 0) for code in codes] + [(X.KeyRelease, code, 0, 0) for code in reversed(codes)]

    def click(self, x, y, button=1):
        """A click at root coordinates: the pointer moves there, then the button goes down and up."""
        return [(X.MotionNotify, 0, x, y), (X.ButtonPress, button, 0, 0), (X.ButtonRelease, button, 0, 0)]

    def point_at(self, x, y):
        """Moves the pointer to root coordinates now."""
        self._fake(self.click(x, y)[:1])
        self.x.sync()

    def send(self, first, then, gap_ms):
        """Sends the input first, then the input then gap_ms after first's last key or
        button went up, both as the server stamps them; waits until the server took
        both. Raises GapMissed when the stamped gap is not gap_ms."""
        self._drain()
        self._fake(first)
        self._fake(then, delay=gap_ms)
        self.x.sync()
        return self._check_gap(self._stamps(first), self._stamps(then), gap_ms)

    def send_after_request(self, request, then, gap_ms):
        """Sends the request (a close request), stamped, then the input then gap_ms after it."""
        self._drain()
        self.stamp_window.change_property(self.stamp_atom, Xatom.CARDINAL, 32, [0])
        request.destination.send_event(request.message, event_mask=request.mask)
        self._fake(then, delay=gap_ms)
        self.x.sync()
        return self._check_gap(self._stamps([("stamp", 0, 0, 0)]), self._stamps(then), gap_ms)

    def close_request(self, window):
        """_NET_CLOSE_WINDOW, as a title bar's close button asks the window manager. (Measured:
        the window manager's WM_DELETE_WINDOW that follows can reach the program after a key or
        click given later, which the X server sends on at once while the message waits in the
        program's output buffer on a busy server.)"""
        message = xevent.ClientMessage(window=window, client_type=self.x.intern_atom("_NET_CLOSE_WINDOW"),
                                       data=(32, [X.CurrentTime, 2, 0, 0, 0]))
        return Request(message, self.root, X.SubstructureRedirectMask | X.SubstructureNotifyMask)

    # --- inner workings

    def _keycode(self, name):
        code = self.x.keysym_to_keycode(XK.string_to_keysym({"alt": "Alt_L", "shift": "Shift_L"}.get(name, name)))
        if not code:
            raise ValueError("no key for %r" % name)
        return code

    def _fake(self, steps, delay=0):
        """Sends the steps; the first waits delay ms in the server."""
        for index, (kind, detail, x, y) in enumerate(steps):
            xtest.fake_input(self.x, kind, detail, time=delay if index == 0 else X.CurrentTime,
                             root=self.root if kind == X.MotionNotify else X.NONE, x=x, y=y)

    def _stamps(self, steps):
        """The server's times of the steps' keys and buttons (pointer motion is not heard),
        waiting for each. Events are matched by kind and key or button, not by order: a
        window manager's synchronous key grab (mutter's, for Alt+F4) holds a key's release
        back and lets a click given later through first."""
        stamps = []
        for kind, detail, _, _ in steps:
            if kind != X.MotionNotify:
                stamps.append(self._take((kind, detail)))
        return stamps

    def _take(self, key):
        """The time of the first event heard and not yet taken with key, (kind, detail)."""
        while True:
            for index, (heard, time) in enumerate(self._heard):
                if heard == key:
                    del self._heard[index]
                    return time
            event = self.x.next_event()
            if getattr(event, "evtype", None) in _RAW_KINDS:
                self._heard.append(((_RAW_KINDS[event.evtype], event.data.detail), event.data.time))
            elif isinstance(event, xevent.PropertyNotify) and event.atom == self.stamp_atom:
                self._heard.append((("stamp", 0), event.time))

    @staticmethod
    def _check_gap(closing, following, gap_ms):
        stamped = (following[0] - min(closing)) & 0xFFFFFFFF
        if stamped not in allowed(gap_ms):
            raise GapMissed("the input came %d ms after the closing input, not the %d ms asked for (the X server "
                            "was held up)" % (stamped, gap_ms))
        return stamped

    def _drain(self):
        """Drops what this connection heard so far: a round trip first, so that the
        raw events of input given before (xdotool's) are among it."""
        self.x.sync()
        while self.x.pending_events():
            self.x.next_event()
        self._heard = []
