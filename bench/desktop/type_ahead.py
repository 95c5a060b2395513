"""Type-ahead: a key or a click given at a true 0 ms after each kind of closing.

The real-desktop suite (tests/desktop/desktop_test.py) checks that a key or a
click given 20, 50 and 200 ms after a lesson, the About box or the code table
closed goes where the learner means it. With no gap at all the next input is
already queued when the program reads the closing one, and the program promises
nothing there: this counts, for each set-up and each of the suite's cases, how
many of N tries at 0 ms (as the X server stamps them) arrived where the learner
meant them, and prints the stamped gap of every try. It asserts nothing.

The cases are driven with the suite's own learner, RealDesktopTest's helpers
outside unittest, on the suite's desktops (one for each set-up, the program
started afresh for each case). A try that misses is counted and the program left
as it is: the next try first brings it to where a try starts, and where that
cannot be done (lessons are used up as they open, nine a run) the program is
started again. A try whose gap the server did not stamp 0 is shown and given
again ("?" where it held the input up past what counts as the gap). As in the
suite, Alt+F4 is the compositor's close request where it takes no X keys
(mutter-wayland).

Run: type_ahead.py PROGRAM TRIES [SETUP ...]   (bench/desktop/type_ahead.sh runs it)
"""

import collections
import os
import sys
import time

from Xlib import X

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "desktop"))
import desktop_test  # noqa: E402
import timed_input  # noqa: E402  (tests/support, on the path desktop_test set)
import x_session  # noqa: E402
from desktop_test import ABOUT, CODES, LESSONS, MAIN, OUTCOME, TIMEOUT, WAYLAND  # noqa: E402

SETUPS = list(x_session.WINDOW_MANAGERS) + ["none"] + sorted(WAYLAND)
CHR = LESSONS[5]  # the first lesson with the code table
# The closings as the suite names them, and as the table does.
CLOSINGS = {"alt+F4": "Alt+F4", "close button": "the close button", "Enter": "Enter", "OK": "OK"}


class StartAgain(Exception):
    """The next try cannot start where the program is: it is started again."""


def shown(learner):
    return learner.desktop.top_levels()


def lessons_shown(learner):
    return [name for name in shown(learner) if name in LESSONS]


def need_a_lesson(learner):
    """Raises StartAgain when every lesson of this run has opened: a lesson's button is disabled once it opens."""
    reader = desktop_test.READER
    main = learner.desktop.wait_for(lambda: reader.child_window(learner.accessible_app(), MAIN), "the main window's tree")
    for obj in reader.descendants(main):
        if obj.getRoleName() == "push button" and obj.name in LESSONS:
            obj.clear_cache()
            if obj.getState().contains(reader.pyatspi.STATE_ENABLED):
                return
    raise StartAgain("the lessons were used up")


def expect(learner, windows, active=None):
    """After a try the program has settled (what was meant came, or the time an outcome may
    take went by): raises StartAgain at once unless these windows of the program are shown,
    and this one active; then waits until the program too reports it active."""
    now, active_now = set(shown(learner)), learner.desktop.active_name()
    if now != set(windows) or active not in (None, active_now):
        raise StartAgain("a try left %s shown, %s active" % (", ".join(sorted(now)), active_now))
    if active:
        learner.desktop.wait_active(active)


def hand_in_the_lesson_opened(learner, kept=()):
    """Closes the lesson the last try's Space opened, if it did, and says whether it did."""
    opened = [name for name in lessons_shown(learner) if name not in kept]
    if opened:
        expect(learner, [MAIN, *kept, opened[0]], opened[0])
        learner.desktop.close_active()
        learner.desktop.gone(opened[0])
    return bool(opened)


class Case:
    """A closing and the input given right after it. start() starts the program and
    brings it to where the tries begin; ready() brings it to where the next try begins
    and raises where it cannot; give() gives the closing and the input at 0 ms and
    returns the stamped gap; arrived() waits for what the learner meant and raises
    AssertionError when it does not come."""

    window = then = None

    def __init__(self, closing):
        self.closing = closing
        self.name = "%s by %s, then a %s" % (self.window, CLOSINGS[closing], self.then)


class LessonThenKey(Case):
    """Space on the main window's focused button opens the next lesson."""
    window, then = "lesson", "key"

    def start(self, learner):
        learner.launch()
        learner.open_lesson(1, 0)  # LEN

    def ready(self, learner):
        if not lessons_shown(learner):  # the last try's Space opened none: the next lesson is opened
            expect(learner, [MAIN], MAIN)
            need_a_lesson(learner)
            learner.desktop.keys("space")
            learner.new_lesson([])
        need_a_lesson(learner)
        self.before = lessons_shown(learner)
        expect(learner, [MAIN] + self.before[:1], self.before[0])

    def give(self, learner):
        return learner.close_then(learner.lesson_closing(self.closing), learner.desktop.input.keys("space"), 0)

    def arrived(self, learner):
        learner.new_lesson(self.before)


class ClickOnLesson(Case):
    """Then a click on the lesson LEN, open all along: it takes the keys."""
    then = "click on another window"
    aside = False  # whether LEN goes to the far corner, out of the way of lessons opened over it

    def start(self, learner):
        learner.launch()
        learner.move_main_to_the_corner()
        self.lesson = learner.open_lesson(1, 0)  # LEN, the focus in its first answer
        if self.aside:
            learner.move_to_the_far_corner(self.lesson)
        self.x, self.y = learner.visible_point(self.lesson, [learner.main])
        self.main_x, self.main_y = learner.visible_point(learner.main, [self.lesson])

    def back_to_main(self, learner):
        """The main window made active again, what LEN's answer holds noted."""
        expect(learner, [MAIN, LESSONS[0]])
        self.typed = learner.lesson_answers(LESSONS[0])[0]
        learner.bring_back(learner.main, self.main_x, self.main_y)

    def click(self, learner):
        return learner.click_in(self.lesson, self.x, self.y)

    def arrived(self, learner):
        learner.type_into(LESSONS[0], self.typed)


class LessonThenClick(ClickOnLesson):
    window, aside = "lesson", True

    def ready(self, learner):
        need_a_lesson(learner)
        self.back_to_main(learner)
        learner.desktop.keys("space")
        learner.new_lesson([LESSONS[0]])

    def give(self, learner):
        return learner.close_then(learner.lesson_closing(self.closing), self.click(learner), 0)


class AboutThenKey(Case):
    """Space on the main window's focused button opens a lesson."""
    window, then = "About box", "key"

    def start(self, learner):
        learner.launch()

    def ready(self, learner):
        if hand_in_the_lesson_opened(learner):
            learner.desktop.wait_active(MAIN)
        expect(learner, [MAIN], MAIN)
        need_a_lesson(learner)
        self.about = learner.open_about()

    def give(self, learner):
        return learner.close_then(learner.about_closing(self.closing, self.about),
                                  learner.desktop.input.keys("space"), 0)

    def arrived(self, learner):
        learner.new_lesson([])


class AboutThenClick(ClickOnLesson):
    window = "About box"

    def ready(self, learner):
        if ABOUT in shown(learner):  # the last try's closing missed: Enter on OK closes it
            expect(learner, [MAIN, LESSONS[0], ABOUT], ABOUT)
            learner.desktop.keys("Return")
            learner.desktop.gone(ABOUT)
        self.back_to_main(learner)
        self.about = learner.open_about()

    def give(self, learner):
        return learner.close_then(learner.about_closing(self.closing, self.about), self.click(learner), 0)


class TableThenKey(Case):
    """The focus stays on «Коды»: Space opens the code table again."""
    window, then = "code table", "key"

    def start(self, learner):
        learner.launch()
        learner.open_lesson(6, 5)  # CHR$
        learner.open_code_table()
        self.tried = False

    def ready(self, learner):
        desktop = learner.desktop
        if self.tried and CODES in shown(learner):
            # Opened again by the last try's Space (or never closed): each try's table is one the
            # learner opened from the settled lesson, not one opened while the activation was
            # being handed on, which goes back elsewhere when it closes.
            raise StartAgain("the last try left the code table open")
        if self.tried:
            expect(learner, [MAIN, CHR], CHR)
            desktop.keys("space")
        desktop.wait_active(CODES)
        self.tried = True
        table = shown(learner)[CODES]
        self.closed_ids = (table.id, desktop.frame_of(table).id)
        desktop.drain()
        self.heard = len(desktop.events)

    def give(self, learner):
        return learner.close_then(learner.alt_f4(), learner.desktop.input.keys("space"), 0)

    def arrived(self, learner):
        desktop = learner.desktop
        closed = lambda: any(e.type in (X.UnmapNotify, X.DestroyNotify) and e.window.id in self.closed_ids
                             for e in desktop.events[self.heard:])
        desktop.wait_for(lambda: closed() and CODES in shown(learner) and desktop.active_name() == CODES,
                         "the code table closed and open again", OUTCOME)


class TableThenClick(Case):
    """A click on the main window makes it take the keys: Space opens a lesson."""
    window, then = "code table", "click on another window"

    def start(self, learner):
        learner.launch()
        learner.move_main_to_the_corner()
        self.lesson = learner.open_lesson(6, 5)  # CHR$
        learner.desktop.keys("Tab", "Tab", "Tab")  # to «Коды», where the focus stays while the table is open
        self.x, self.y = learner.visible_point(learner.main, [self.lesson])
        self.lesson_x, self.lesson_y = learner.visible_point(self.lesson, [learner.main])

    def ready(self, learner):
        desktop = learner.desktop
        hand_in_the_lesson_opened(learner, [CHR])
        if CODES not in shown(learner):
            expect(learner, [MAIN, CHR])
            need_a_lesson(learner)
            learner.bring_back(self.lesson, self.lesson_x, self.lesson_y)
            desktop.keys("space")
        desktop.wait_active(CODES)

    def give(self, learner):
        return learner.close_then(learner.alt_f4(), learner.click_in(learner.main, self.x, self.y), 0)

    def arrived(self, learner):
        learner.desktop.wait_active(MAIN)
        learner.desktop.keys("space")  # the main window's focused button, not «Коды»
        learner.new_lesson([CHR])


def cases(learner):
    """The suite's cases: a lesson's closings (the close button where a window manager draws
    one), the About box's, the code table's; each then a key, then a click."""
    return ([kind(closing) for closing in learner.lesson_closings() for kind in (LessonThenKey, LessonThenClick)]
            + [kind(closing) for closing in ("Enter", "OK") for kind in (AboutThenKey, AboutThenClick)]
            + [kind("alt+F4") for kind in (TableThenKey, TableThenClick)])


def stop_program(learner):
    if getattr(learner, "program", None) is not None:
        learner.desktop.program = None
        learner.program.stop()
        learner.program = None
        learner.desktop.gone(MAIN, TIMEOUT)


def first_line(failure):
    return (str(failure).splitlines() or [type(failure).__name__])[0]


def measure(learner, case, tries):
    """The case's tries at 0 ms. Returns whether each try the server stamped 0 arrived, the
    stamped gap of every try given (None: held up past what counts as the gap), and why the
    program was started each time."""
    arrived, gaps, starts = [], [], []
    why = "the case began"
    while len(arrived) < tries and len(starts) <= 2 * tries:
        if why:
            starts.append(why)
            why = None
            try:
                stop_program(learner)
                case.start(learner)
            except Exception as failure:  # the desktop itself may have gone wrong: a new one
                why = "its start failed: " + first_line(failure)
                learner.doCleanups()
                learner.setUp()
                continue
        try:
            case.ready(learner)
        except StartAgain as reason:
            why = str(reason)
            continue
        except Exception as failure:  # a miss left it where no known way leads back
            why = first_line(failure)
            continue
        try:
            gap = case.give(learner)
        except timed_input.GapMissed:
            gap = None
        try:
            case.arrived(learner)
            went = True
        except AssertionError:
            went = False
        except Exception as failure:  # a helper found the program elsewhere than it looks
            why, went = first_line(failure), False
        gaps.append(gap)
        if gap == 0:
            arrived.append(went)
    stop_program(learner)
    return arrived, gaps, starts


def main():
    program, tries = sys.argv[1], int(sys.argv[2])
    setups = sys.argv[3:] or SETUPS
    unknown = set(setups) - set(SETUPS)
    if unknown:
        sys.exit("no such set-up: %s (the set-ups: %s)" % (", ".join(sorted(unknown)), " ".join(SETUPS)))
    desktop_test.PROGRAM = program
    desktop_test.setUpModule()
    rows = []
    try:
        for setup in setups:
            desktop_test.SETUP = setup
            learner = desktop_test.RealDesktopTest()
            started = time.monotonic()
            learner.setUp()
            try:
                for case in cases(learner):
                    arrived, gaps, starts = measure(learner, case, tries)
                    rows.append((setup, case.name, "%d/%d" % (sum(arrived), len(arrived))))
                    print("%s, %s: %d of %d arrived (%s)\n  stamped gaps, ms: %s\n  program started: %s" % (
                        setup, case.name, sum(arrived), len(arrived), "".join("+" if a else "-" for a in arrived),
                        " ".join("?" if gap is None else str(gap) for gap in gaps),
                        "; ".join("%d x %s" % (count, why) for why, count in collections.Counter(starts).items())),
                          flush=True)
            finally:
                learner.doCleanups()
            print("%s: %.0f s" % (setup, time.monotonic() - started), flush=True)
    finally:
        desktop_test.tearDownModule()
    width = max(len(name) for _, name, _ in rows)
    print("\nInput at 0 ms after a closing: tries that arrived where the learner meant them")
    print("%-15s %-*s %s" % ("set-up", width, "case", "arrived"))
    for setup, name, count in rows:
        print("%-15s %-*s %s" % (setup, width, name, count))


if __name__ == "__main__":
    main()
