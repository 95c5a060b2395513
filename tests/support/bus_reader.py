"""The screen reader's side of the accessibility bus, for the suites that read
the program as a reader does: its applications, windows, objects and texts,
and every text insertion and every gain of the focus heard since the reader
was made.

Make it before the program starts: Qt 6.4's bridge asks the registry for its
listeners when the program starts and subscribes to news of later ones
0.4-10 ms after; a listener registered in between is never learned and its
events never sent (measured: one walk in ten on two loaded cores waited in
vain for an announcement). A reader given the accessibility bus's address
waits until the registry lists its listeners."""

import waiting

LISTENED = ("object:text-changed:insert", "object:state-changed:focused")


class Reader:
    def __init__(self, accessibility_bus=None, timeout=10.0):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.GLib = GLib
        self.context = GLib.MainContext.default()
        self.accessibility_bus = accessibility_bus
        self.timeout = timeout
        self._bus = None  # a connection of our own for calls whose reply is not awaited
        self.inserted = []  # (object name, inserted text) of every text insertion heard
        self.focus_gained = []  # (role, name) of every object heard taking the focus
        pyatspi.Registry.registerEventListener(self._on_text_inserted, LISTENED[0])
        pyatspi.Registry.registerEventListener(self._on_focused, LISTENED[1])
        if accessibility_bus:
            waiting.wait_until(self._listeners_registered, "the registry to list the reader's listeners", timeout)

    def bus(self):
        """A D-Bus connection of the reader's own to the accessibility bus."""
        from gi.repository import Gio
        if self._bus is None:
            self._bus = Gio.DBusConnection.new_for_address_sync(
                self.accessibility_bus,
                Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        return self._bus

    def _listeners_registered(self):
        from gi.repository import Gio
        self.pump()
        reply = self.bus().call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                     "org.a11y.atspi.Registry", "GetRegisteredEvents", None, None,
                                     Gio.DBusCallFlags.NONE, int(self.timeout * 1000), None)
        registered = {event.lower() for _, event in reply.unpack()[0]}
        return all(event.replace("-", "") in registered for event in LISTENED)

    # An event can name an object that is gone by the time it is read (a window
    # that closed); such an event tells nothing.
    def _on_text_inserted(self, event):
        try:
            self.inserted.append((event.source.name, event.any_data))
        except Exception:
            pass

    def _on_focused(self, event):
        try:
            if event.detail1:
                self.focus_gained.append((event.source.getRoleName(), event.source.name))
        except Exception:
            pass

    def pump(self):
        """Hands the reader the events that have arrived."""
        while self.context.iteration(False):
            pass

    def applications(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.childCount:
                    yield app
            except Exception:  # an application that left the bus meanwhile
                continue

    def find_application(self, pid=None, name=None):
        """The application of that process or name with a window on the bus, or None."""
        for app in self.applications():
            if (pid is None or app.get_process_id() == pid) and (name is None or app.name == name):
                return app
        return None

    def child_window(self, app, name):
        """app's window of that name, as the bus lists it now, or None."""
        for index in range(app.childCount):
            child = app.getChildAtIndex(index)
            if child is not None and child.name == name:
                return child
        return None

    def descendants(self, obj):
        for index in range(obj.childCount):
            child = obj.getChildAtIndex(index)
            if child is not None:
                yield child
                yield from self.descendants(child)

    def text_of(self, obj):
        """obj's whole text, or None where it offers no text."""
        try:
            text = obj.queryText()
        except NotImplementedError:
            return None
        return text.getText(0, -1)

    def has_state(self, obj, state):
        """Asked afresh: the states cached from an earlier call may be stale."""
        obj.clear_cache()
        return obj.getState().contains(state)

    def showing(self, obj):
        return self.has_state(obj, self.pyatspi.STATE_SHOWING)

    def active(self, window):
        return self.has_state(window, self.pyatspi.STATE_ACTIVE)
