"""The File menu as a quick learner opens it, with Alt and Ф given back to back,
checked from outside the program: the X server tells this client when a popup
window of the display maps and unmaps, so a menu that closes by itself is seen
whatever the program and Orca report. Each open must map a popup that is still
mapped when the next key is given, and Orca must read the items."""

from Xlib import X, display

import waiting

# How the walk goes through the open menu, a step of expected_phrases.tsv for
# each key: the first item when it opens, the next on Down, the bar on Escape.
OPENED = "open the menu"
DOWN = "Down in the menu"
CLOSED = "Escape from the menu"


class MenuClosedByItself(Exception):
    pass


class PopupWatch:
    """The popup windows (override-redirect) mapped on the display, as the X
    server's map and unmap events on the root window tell them."""

    def __init__(self, display_name):
        self.x = display.Display(display_name)
        self.x.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.x.sync()
        self.mapped = set()
        self.unmapped_since_open = set()

    def close(self):
        self.x.close()

    def _take_events(self):
        # The round trip brings every event the server made before it.
        self.x.sync()
        while self.x.pending_events():
            event = self.x.next_event()
            if event.type == X.MapNotify and event.override:
                self.mapped.add(event.window.id)
            elif event.type == X.UnmapNotify and event.window.id in self.mapped:
                self.mapped.discard(event.window.id)
                self.unmapped_since_open.add(event.window.id)

    def opening(self):
        """Called before the key that opens a menu: no popup is up."""
        self._take_events()
        self.unmapped_since_open.clear()
        return set(self.mapped)

    def gone_since_opening(self):
        self._take_events()
        return bool(self.unmapped_since_open)

    def still_open(self, before, when):
        """Raises unless a popup mapped since opening() and none of those went."""
        self._take_events()
        opened = self.mapped - before
        if self.unmapped_since_open or not opened:
            raise MenuClosedByItself("the menu %s before %s (popups mapped now: %s, unmapped since "
                                     "the open: %s)" % ("closed by itself" if self.unmapped_since_open else
                                                        "was not mapped", when, sorted(self.mapped),
                                                        sorted(self.unmapped_since_open)))


def open_menu(walk, watch, timeout):
    """Alt+Ф with no gap between the two presses; returns once Orca read the first
    item and Alt is up again, the popup mapped all along, with the popups mapped
    before the open."""
    first_item = next(row.phrase for row in walk.rows if row.step == OPENED and row.expect == "heard")
    before = watch.opening()
    walk.hold_at_once("alt", "Cyrillic_ef")
    # A menu that went before Orca read it would only show as a phrase not heard.
    def read_or_gone():
        if watch.gone_since_opening():
            walk.release("alt")
            watch.still_open(before, "Orca read its first item")
        return walk.transcript.text().find(first_item, walk.cursor) >= 0
    try:
        waiting.wait_until(read_or_gone, "Orca to read the menu's first item", timeout)
    except waiting.TimedOut:
        pass  # told as the phrase not heard
    walk.listen(OPENED)
    watch.still_open(before, "Alt was released")
    walk.release("alt")
    return before


def open_and_leave(walk, watch, timeout):
    """Opens the menu, goes down to the next item and leaves with Escape."""
    before = open_menu(walk, watch, timeout)
    watch.still_open(before, "Down was given")
    walk.keys("Down")
    walk.listen(DOWN)
    watch.still_open(before, "Escape was given")
    walk.keys("Escape")
    walk.listen(CLOSED)


def open_many(walk, watch, count, timeout):
    """Opens and leaves the menu count times; fails at the first that closes by itself."""
    for number in range(1, count + 1):
        try:
            open_and_leave(walk, watch, timeout)
        except MenuClosedByItself as closed:
            walk.fail("open %d of %d: %s" % (number, count, closed), walk.cursor)
