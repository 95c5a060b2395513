#!/usr/bin/python3
"""A blind learner's walk through Lintaro with the Orca screen reader, driven
only by keys: where-am-I in each window, the main window reviewed before any
grade, the buttons, the LEN lesson reviewed line by line through its three
tasks before any box but the first had the focus, answered and graded, the grade and the average read again by flat review, the About box, the code table
walked as a table down to K and its row reviewed, a LEFT$ lesson answered with quoted strings that are reviewed with
the arrow keys, closed, and left with a Tab as its grade begins, a RIGHT$
lesson whose grade leaves the average as it was, and the other lessons
closed down to the last, which leaves no button to take the focus, and the
File menu opened and left 50 times, each open checked from outside. What the
synthesizer is asked to say is compared with the phrases of
expected_phrases.tsv.

Usage: learner_walk.py PROGRAM FOLDER
FOLDER receives the run's files (the transcript, Orca's debug file, the logs)."""

import contextlib
import errno
import os
import re
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "accessibility"), os.path.join(HERE, "..", "support")]
from desktop_session import walk_main  # noqa: E402
from screen_reader import ScreenReader  # noqa: E402
import menu_opens  # noqa: E402
import waiting  # noqa: E402

# Bounds on waits for what Orca says after a key; they are long because two
# loaded cores may keep Orca and the program waiting. An awaited phrase, which
# the program as it is does not give, is waited for only where the walk must
# know whether it came.
TIMEOUT = 40.0
AWAITED_TIMEOUT = 8.0

CAPTIONS = ["LEN( )", "LEFT$( )", "RIGHT$( )", "MID$( )", "INSTR( )", "CHR$( )", "ASC( )", "STR$( )", "VAL( )"]



class Failure(Exception):
    pass


class Row:
    def __init__(self, step, expect, phrase, note):
        self.step, self.expect, self.phrase, self.note = step, expect, phrase, note
        self.result = "not reached"


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) not in (3, 4) or fields[1] not in ("heard", "awaited"):
                raise ValueError("%s:%d: expected step, heard or awaited, phrase[, note]" % (path, number))
            rows.append(Row(*fields, *([""] * (4 - len(fields)))))
    return rows


class Walk:
    """Presses keys on the session's display and follows the transcript: each
    step's heard phrases are waited for in the order of the table, from where
    the phrase before them ended."""

    def __init__(self, session, reader, rows):
        self.session = session
        self.reader = reader
        self.transcript = reader.transcript
        self.rows = rows
        self.cursor = 0  # where the last heard phrase ended
        self.pending = []  # (awaited row, position to look from) until the next heard phrase
        self.done_steps = []
        self.active_layout = "us"

    def keys(self, *keys):
        for key in keys:
            subprocess.run(["xdotool", "key", key], env=self.session.env, check=True)

    def release(self, modifier):
        subprocess.run(["xdotool", "keyup", modifier], env=self.session.env, check=True)

    def hold_at_once(self, modifier, key):
        """Holds modifier down and presses key with no gap between the two presses."""
        subprocess.run(["xdotool", "keydown", "--delay", "0", modifier, "key", "--delay", "0", key],
                       env=self.session.env, check=True)

    def where_am_i(self, step):
        """Orca's where-am-I (the keypad's Enter); the step's phrases are what it says."""
        self.keys("KP_Enter")
        return self.listen(step)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "50", text], env=self.session.env, check=True)

    # xdotool sends a key that the active layout lacks by binding it to a spare
    # key for a moment, and a loaded program that reads the keymap late reads it
    # after the binding is undone: on two loaded cores, Alt+Ф sent with the
    # English layout active now and then opened no menu. So the walk switches
    # to the Russian layout as a learner does, and types only what it has.
    def layout(self, name):
        if name != self.active_layout:
            self.session.run(["setxkbmap", name])
            self.active_layout = name

    def fail(self, message, since):
        raise Failure("%s\n%s\nOrca meant to say, last:\n%s" % (message, self.transcript.report(since),
                                                                 self.reader.meant()))

    def _settle_pending(self, upto):
        text = self.transcript.text()
        for row, start in self.pending:
            found = text.find(" ".join(row.phrase.split()), start)
            row.result = "HEARD" if 0 <= found < upto else "not heard"
        self.pending.clear()

    def listen(self, step, wait_awaited=False):
        """Waits for the step's heard phrases; an awaited one is looked for when the
        next heard phrase has come, or, with wait_awaited, waited for briefly.
        Returns whether every awaited phrase of the step was heard."""
        rows = [row for row in self.rows if row.step == step]
        if not rows:
            raise Failure("no phrases for step %r in the table" % step)
        self.done_steps.append(step)
        start = self.cursor
        for row in rows:
            if row.expect == "heard":
                end = self.transcript.wait_for(row.phrase, self.cursor, TIMEOUT)
                if end is None:
                    row.result = "NOT HEARD"
                    self.fail("step %r: waited %.0f s to hear %r" % (step, TIMEOUT, row.phrase), self.cursor)
                row.result = "heard"
                self._settle_pending(end)
                self.cursor = end
            elif wait_awaited:
                # What follows a phrase that did not come is not waited for.
                missing = any(other.result == "not heard" for other in rows)
                end = None if missing else self.transcript.wait_for(row.phrase, self.cursor, AWAITED_TIMEOUT)
                row.result = "not heard" if end is None else "HEARD"
                self.cursor = end or self.cursor
            else:
                self.pending.append((row, self.cursor))
        return all(row.result in ("heard", "HEARD") for row in rows if row.expect == "awaited")

    def type_heard(self, step, text):
        """Types text a character at a time; the step's phrases are the
        characters' echoes, one each."""
        self.each_heard(step, [lambda char=char: self.type(char) for char in text])

    def each_heard(self, step, actions):
        """Does each action once the phrase of the one before is heard: Orca
        cuts a phrase short when the next key comes, before it is spoken. The
        step's phrases are what the actions lead to, one each."""
        rows = [row for row in self.rows if row.step == step]
        if len(rows) != len(actions):
            raise Failure("step %r: %d phrases for %d actions" % (step, len(rows), len(actions)))
        self.done_steps.append(step)
        for action, row in zip(actions, rows):
            action()
            end = self.transcript.wait_for(row.phrase, self.cursor, TIMEOUT)
            if end is None:
                row.result = "NOT HEARD"
                self.fail("step %r: waited %.0f s to hear %r" % (step, TIMEOUT, row.phrase), self.cursor)
            row.result = "heard"
            self.cursor = end

    def speech_after(self, mark, pattern, step=None):
        """Waits until something matching pattern is said after position mark; returns it."""
        try:
            return waiting.wait_until(lambda: re.search(pattern, self.transcript.text()[mark:]),
                                      "speech matching %r" % pattern, TIMEOUT)
        except waiting.TimedOut:
            self.fail("%swaited %.0f s for speech matching %r" % ("step %r: " % step if step else "", TIMEOUT,
                                                                  pattern), mark)

    def tab_to(self, step, start, target):
        """Presses Tab from button start to button target of the main window, each
        time waiting to hear the next button in the order of the keys."""
        index = CAPTIONS.index(start)
        while CAPTIONS[index] != target:
            index = (index + 1) % len(CAPTIONS)
            self.keys("Tab")
            if CAPTIONS[index] == target:
                return self.listen(step)
            phrase = CAPTIONS[index] + " нажимаемая кнопка"
            end = self.transcript.wait_for(phrase, self.cursor, TIMEOUT)
            if end is None:
                self.fail("step %r: waited %.0f s to hear %r" % (step, TIMEOUT, phrase), self.cursor)
            self.cursor = end

    def opened(self, lesson):
        """Waits until Orca tells that the lesson's window opened: by its name,
        or, on two loaded cores, now and then only by the answer box that has
        the focus in it, the window's activation left unsaid."""
        heard = self.speech_after(self.cursor, r"%s\( \) диалог|Задание (No|№)1" % re.escape(lesson))
        self.cursor += heard.end()

    def review_lines(self, until, limit, step=None):
        """Flat review from the window's top, a line at a time until until(line)
        says to stop; returns the lines heard after the first. A line not said
        fails the step named."""
        mark = len(self.transcript.text())
        self.keys("Insert+KP_Home")
        self.speech_after(mark, r"\S", step)
        lines = []
        for _ in range(limit):
            mark = len(self.transcript.text())
            self.keys("KP_Page_Up")
            line = self.speech_after(mark, r"\S.*", step).group(0)
            lines.append(line)
            if until(line):
                break
        return lines


def walk(session, reader, program_argv, rows):
    w = Walk(session, reader, rows)
    w.listen("orca")

    program = reader.start_program(program_argv)
    popups = menu_opens.PopupWatch(session.env["DISPLAY"])
    w.listen("start")
    w.where_am_i("where am I in the main window")
    # Before any grade the cells are empty boxes, and flat review reads the
    # rows as drawn: the buttons, and the average's words alone.
    lines = w.review_lines(lambda line: "Средняя оценка равна" in line, limit=30)
    w.listen("flat review before any grade")
    for line in lines:
        if re.search(r"Оценка [A-Z]|Средняя оценка равна Средняя", line):
            w.fail("flat review read an empty cell by its name: %r" % line, w.cursor)
    for caption in CAPTIONS[1:] + CAPTIONS[:1]:
        w.keys("Tab")
        w.listen("Tab to " + caption)

    w.layout("ru")
    try:
        opened = menu_opens.open_menu(w, popups, TIMEOUT)
        popups.still_open(opened, "Return was given")
    except menu_opens.MenuClosedByItself as closed:
        w.fail(str(closed), w.cursor)
    w.keys("Return")
    w.listen("open About")
    w.where_am_i("where am I in the About box")
    w.review_lines(lambda line: "Nine BASIC" in line, limit=10, step="flat review of the About box")
    w.listen("flat review of the About box")
    w.keys("Return")
    w.listen("close About")
    w.layout("us")
    # The main window gives the focus back to LEN( ), now and then announced
    # late, or to none of its buttons (both seen); Tab then goes to LEFT$( ) or
    # to LEN( ), said right after the key's echo.
    w.keys("Tab")
    landed = w.speech_after(w.cursor, r"табуляция (LEN|LEFT\$)\( \) нажимаемая кнопка")
    w.cursor += landed.end()
    if landed.group(1) == "LEFT$":
        w.keys("shift+Tab")
    w.listen("back on LEN( ) after About")

    w.keys("space")
    w.listen("open LEN")
    # Every line of the three tasks, heading, given line, statement and
    # prompt, the boxes of tasks 2 and 3 not yet focused: down to the prompt
    # of task 3.
    headings = []

    def third_prompt(line):
        headings.extend(re.findall(r"Задание (?:No|№)(\d)", line))
        return "3" in headings and "получает значение" in line
    w.review_lines(third_prompt, limit=25, step="flat review of the LEN lesson")
    w.listen("flat review of the LEN lesson")
    w.where_am_i("where am I in the LEN lesson")
    for task, answer in ((1, "11"), (2, "12"), (3, "10")):
        if task > 1:
            w.keys("Tab")
            w.listen("Tab to task %d" % task)
        w.type_heard("answer " + answer, answer)
    w.keys("alt+F4")
    w.listen("close LEN")

    w.review_lines(lambda line: "Средняя оценка равна" in line, limit=30)
    w.listen("flat review to the average")

    w.tab_to("Tab to CHR$( ) again", "LEFT$( )", "CHR$( )")
    w.keys("space")
    w.listen("open CHR$")
    for step in ("Tab to task 2 of CHR$", "Tab to task 3 of CHR$", "Tab to Коды"):
        w.keys("Tab")
        w.listen(step)
    w.keys("space")
    w.listen("open the code table")
    w.keys("KP_Enter")
    w.listen("where am I in the code table")
    # The keys of a table go from row to row, each read whole, down to K; the
    # cell is placed in the table, and a move along the row says the new column.
    w.each_heard("Down the code table to K", [lambda: w.keys("Down")] * 11)
    w.keys("KP_Enter")
    w.listen("where am I on K")
    w.keys("Right")
    w.listen("Right to the code of K")
    # The code table is read a line at a time down to the row of K.
    w.review_lines(lambda line: "K 75" in line, limit=14)
    w.listen("flat review to the row of K")
    w.keys("alt+F4")
    w.listen("close the code table")
    # The learner asks where the focus is before the grade is announced.
    w.keys("alt+F4", "KP_Enter")
    w.listen("close CHR$ and ask where am I at once")

    # The main window gives the focus back to LEFT$( ), where it was before About.
    w.keys("space")
    w.listen("open LEFT$")
    w.layout("ru")
    w.type_heard('answer "ВИ"', '"ВИ"')
    w.layout("us")
    w.keys("Tab")
    w.listen("Tab to task 2 of LEFT$")
    w.keys("Tab")
    w.listen("Tab to task 3 of LEFT$")
    w.type_heard('answer "LEN"', '"LEN"')
    w.keys("shift+Tab")
    w.listen("back to task 2 of LEFT$")
    w.keys("shift+Tab")
    w.listen("back to task 1 of LEFT$")
    w.keys("Left")
    if not w.listen('Left in "ВИ"', wait_awaited=True):
        return w, program, False
    w.keys("Right")
    w.listen('Right in "ВИ"', wait_awaited=True)
    # The learner presses Tab as the grade reaches the synthesizer, which here
    # writes it down at once: a real one would have only begun to say it, and
    # a key stops Orca's speech. The grade must be heard again after the key.
    w.keys("alt+F4")
    w.listen("close LEFT$")
    w.keys("Tab")
    w.listen("Tab right after closing LEFT$")

    # RIGHT$ with one right answer: 13 / 4 rounds to 3,3, the average it
    # replaces, and both are heard all the same.
    w.keys("shift+Tab")
    w.listen("back to RIGHT$( )")
    w.keys("space")
    w.opened("RIGHT$")
    w.layout("ru")
    w.type_heard('answer "ТОР"', '"ТОР"')
    w.layout("us")
    w.keys("alt+F4")
    w.listen("close RIGHT$ with the average unchanged")
    # The rest closed unanswered, each from the button the focus moved on to;
    # the last leaves no button enabled, and the window itself tells the
    # grade, then again when the learner asks where the focus is.
    for lesson in ("MID$", "INSTR", "ASC", "STR$", "VAL"):
        w.keys("space")
        w.opened(lesson)
        w.keys("alt+F4")
        w.listen("close " + lesson)
    w.where_am_i("where am I after the last lesson")
    # The menu, first opened with no control of the main window left to take
    # the focus, stays open every time.
    w.layout("ru")
    menu_opens.open_many(w, popups, 50, TIMEOUT)
    # Alt+F4 on the main window ends the program.
    w.keys("alt+F4")
    return w, program, True


def report(rows):
    lines = []
    for row in rows:
        line = "%-11s %-8s %-30s %s" % (row.result, row.expect, row.step, row.phrase)
        if row.result == "HEARD":
            line += "   <- now heard: mark it heard"
        elif row.expect == "awaited":
            line += "   (" + row.note + ")"
        lines.append(line)
    return "\n".join(lines)


def arguments(parser):
    parser.add_argument("program")
    parser.add_argument("folder")


def main():
    with one_orca_per_user() as other:
        if other:
            print("SKIP: %s" % other)
            return SKIPPED
        return walk_main(arguments, run_walk, (Failure,))


# Orca starts only where no other Orca of the same user runs (it asks pgrep),
# whatever the display or bus. Walks of clones run side by side therefore take
# turns; an Orca that is no walk's (the user's own screen reader) leaves the walk
# nothing to start.
SKIPPED = 77
TURN_TIMEOUT = 600


@contextlib.contextmanager
def one_orca_per_user():
    """Holds this user's walk lock, waiting (bounded) for another walk's turn to end;
    yields why the walk cannot start, or None. The lock is a socket name in the
    abstract namespace: it leaves no file behind and goes with the process."""
    lock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    name = b"\0lintaro-orca-walk-%d" % os.getuid()

    def taken():
        try:
            lock.bind(name)
            return True
        except OSError as error:
            if error.errno != errno.EADDRINUSE:
                raise
            return False
    with lock:
        waiting.wait_until(taken, "another walk's Orca to end", TURN_TIMEOUT, idle=time.sleep)
        others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
        yield ("another Orca of this user runs (pid %s), so the walk cannot start its own" % " ".join(
            others.stdout.split())) if others.stdout.strip() else None


def run_walk(session, args):
    rows = read_table(os.path.join(HERE, "expected_phrases.tsv"))
    session.run(["setxkbmap", "us"])
    reader = ScreenReader(session, args.folder)
    try:
        reader.start(TIMEOUT)
        _, program, responsive = walk(session, reader, [args.program], rows)
        if responsive:
            try:
                code = program.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                raise Failure("the program did not end on Alt+F4 in its main window")
            if code != 0:
                raise Failure("the program ended with status %d" % code)
        return 0
    finally:
        print(report(rows))
        print("The transcript is in %s" % reader.transcript.path)


if __name__ == "__main__":
    sys.exit(main())
