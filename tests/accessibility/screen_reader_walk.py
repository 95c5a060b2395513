#!/usr/bin/python3
"""One learner's walk through Lintaro with nothing but the accessibility bus,
as a screen reader would take it: every text of the main window and of the LEN
lesson is read and compared with what the windows show, every text question is
asked of the description and of an answer box holding awkward texts, the task
lines are found tied to their boxes, the LEN lesson is answered and closed, its
grade and the average are read and heard, the About box and the code table are
reported modal, the About box's caption and lines are its OK's description, the code table
is read as a table, row by row, under its column headers, its keys move the focus
from cell to cell, and the other lessons are closed down to the
last, each grade and average told, the last one by the main window itself.

Usage: screen_reader_walk.py PROGRAM [--dump FILE]
With --dump, the main window's tree before and after the graded lesson, and
the lesson's own, are written to FILE."""

import os
import subprocess
import sys

sys.path[:0] = [os.path.dirname(os.path.abspath(__file__)),
                os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support")]
import bus_reader  # noqa: E402
from desktop_session import walk_main  # noqa: E402
import waiting  # noqa: E402

TIMEOUT = 20.0

MAIN_CAPTION = "Функции обработки символьных переменных"
INTRODUCTION = ("ФУНКЦИИ  ОБРАБОТКИ  СИМВОЛЬНЫХ ПЕРЕМЕННЫХ\n\n\n"
                "      Для переменных символьного типа существует набор функций,     аналогичных    "
                "функциям      для     обработки  числовых  данных. Это следующие функции:")
CAPTIONS = ["LEN( )", "LEFT$( )", "RIGHT$( )", "MID$( )", "INSTR( )", "CHR$( )", "ASC( )", "STR$( )", "VAL( )"]


def main_window_rows(grade, average, focus=None, news=""):
    """Every object of the main window that shows text, in the tree's order:
    (role, name, description, text), text None where there is no Text interface;
    the button named focus is described by the news it carries."""
    rows = [("frame", MAIN_CAPTION, "", None),
            ("label", INTRODUCTION, "", INTRODUCTION)]
    for caption in CAPTIONS:
        shown = grade if caption == "LEN( )" else ""
        rows += [("push button", caption, news if caption == focus else "", None),
                 ("label", "Оценка " + caption + ": " + shown if shown else "", "", shown)]
    rows += [("label", "Оценка", "", None)] * 3
    rows += [("label", "Средняя оценка равна  ", "", None),
             ("label", "Средняя оценка: " + average if average else "", "", average),
             ("menu item", "Файл", "", None),
             ("menu item", "О программе...", "", None),
             ("menu item", "Выход", "", None)]
    return rows


LEN_DESCRIPTION = ("LEN(строка)-возвращает количество символов в строке.\n"
                   "Пример:    A$=\"МОЙ КОМПЬЮТЕР\"\n"
                   "                    B=LEN(A$)\n"
                   "                    Переменная B получает значение  13 .")

LEN_LESSON_ROWS = [
    ("dialog", "LEN( )", "", None),
    ("label", LEN_DESCRIPTION, "", LEN_DESCRIPTION),
    ("label", "Задание №1", "", None),
    ("label", "A=LEN(\"ИНФОРМАТИКА\")", "", None),
    ("label", "Переменная А получает значение   ", "", None),
    ("label", "Задание №2", "", None),
    ("label", "А$=\"ПРОЦЕССОР\"", "", None),
    ("label", "B=LEN(A$)+3", "", None),
    ("label", "Переменная B получает значение", "", None),
    ("label", "Задание №3", "", None),
    ("label", "A$=\"ДИСК\"", "", None),
    ("label", "B=LEN(\"ГИБКИЙ \"+A$)", "", None),
    ("label", "Переменная B получает значение", "", None),
    ("text", "Задание №1: Переменная А получает значение", "A=LEN(\"ИНФОРМАТИКА\")", ""),
    ("text", "Задание №2: Переменная B получает значение", "А$=\"ПРОЦЕССОР\"; B=LEN(A$)+3", ""),
    ("text", "Задание №3: Переменная B получает значение", "A$=\"ДИСК\"; B=LEN(\"ГИБКИЙ \"+A$)", ""),
]

# Two right answers and one wrong: grade 2 + 2.
LEN_ANSWERS = ["11", "12", "10"]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Reader(bus_reader.Reader):
    """The screen reader's side: finds objects on the bus and waits for them."""

    def __init__(self, session):
        super().__init__(session.accessibility_bus, TIMEOUT)
        self.session = session
        self.program = None
        self.application = None

    def attach(self, program):
        """Follows the program, once it has started after the listeners."""
        self.program = program
        self.application = self.wait_for(lambda: self.find_application(name="Lintaro"),
                                         "the program on the accessibility bus")

    def wait_for(self, probe, what, timeout=TIMEOUT):
        def attempt():
            self.pump()
            if self.program is not None and self.program.poll() is not None:
                raise Failure("the program ended while waiting for %s; %s" % (what, self.report()))
            try:
                return probe()
            except Exception:  # an object that went away between two calls
                return None
        return waiting.wait_until(attempt, what, timeout, seen=self.report)

    def report(self):
        """What the reader has seen: the program's windows on the bus, the events heard, the program."""
        lines = []
        try:
            if self.application is None:
                lines.append("the program is not on the accessibility bus")
            else:
                windows = [self.application.getChildAtIndex(i) for i in range(self.application.childCount)]
                lines.append("its windows: " + ", ".join(
                    "%r (%s)" % (w.name, "showing" if self.showing(w) else "hidden") for w in windows))
        except Exception as error:  # the bus or the program went away
            lines.append("its windows cannot be read: %s" % error)
        lines.append("text insertions heard: %r" % self.inserted[-10:])
        if self.program is not None:
            lines.append(self.program.report())
        return "\n".join(lines)

    def window(self, name, showing=True):
        def probe():
            for index in range(self.application.childCount):
                child = self.application.getChildAtIndex(index)
                if child.name == name and self.showing(child) == showing:
                    return child
            return None if showing else self._absent(name)
        return self.wait_for(probe, "window %r %s" % (name, "shown" if showing else "hidden"))

    def _absent(self, name):
        names = [self.application.getChildAtIndex(i).name for i in range(self.application.childCount)]
        return name not in names

    def focused(self, window):
        """The control that has the focus in window, or None."""
        for obj in self.descendants(window):
            if obj.getState().contains(self.pyatspi.STATE_FOCUSED):
                return obj
        return None

    def find(self, root, role, name):
        for obj in self.descendants(root):
            if obj.getRoleName() == role and obj.name == name:
                return obj
        raise Failure("no %s named %r in %r" % (role, name, root.name))

    def row_of(self, obj):
        return (obj.getRoleName(), obj.name, obj.description, self.text_of(obj))

    def text_rows(self, window):
        """The window and every object in it that has a name, a description or a text."""
        rows = [self.row_of(window)]
        for obj in self.descendants(window):
            row = self.row_of(obj)
            if row[1] or row[2] or row[3] is not None:
                rows.append(row)
        return rows

    def labelled(self, obj):
        """The objects obj is a label for (AT-SPI's label-for relation)."""
        targets = []
        for relation in obj.getRelationSet():
            if relation.getRelationType() == self.pyatspi.RELATION_LABEL_FOR:
                targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
        return targets

    def press(self, obj):
        action = obj.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check("Press" in names, "%r offers no Press action, only %r" % (obj.name, names))
        action.doAction(names.index("Press"))

    def press_without_waiting(self, obj):
        """Presses obj and goes on before the reply: an item that opens a modal
        box answers only when the box has closed."""
        from gi.repository import Gio, GLib
        action = obj.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check("Press" in names, "%r offers no Press action, only %r" % (obj.name, names))
        self.bus().call(obj.app.bus_name, obj.path, "org.a11y.atspi.Action", "DoAction",
                        GLib.Variant("(i)", (names.index("Press"),)), None, Gio.DBusCallFlags.NONE,
                        int(TIMEOUT * 1000), None, None)

    def modal(self, obj):
        return obj.getState().contains(self.pyatspi.STATE_MODAL)

    def dump(self, obj, depth=0):
        row = self.row_of(obj)
        states = [self.pyatspi.stateToString(s) for s in obj.getState().getStates()
                  if s in (self.pyatspi.STATE_FOCUSED, self.pyatspi.STATE_MODAL, self.pyatspi.STATE_ACTIVE)]
        line = "  " * depth + "[%s] %r" % (row[0], row[1])
        if row[2]:
            line += " description=%r" % row[2]
        if row[3] is not None and row[3] != row[1]:
            line += " text=%r" % row[3]
        if not obj.getState().contains(self.pyatspi.STATE_ENABLED):
            states.append("disabled")
        if states:
            line += " (%s)" % ", ".join(states)
        lines = [line]
        for index in range(obj.childCount):
            lines += self.dump(obj.getChildAtIndex(index), depth + 1)
        return lines


def compare_rows(what, actual, expected):
    if actual == expected:
        return
    lines = ["%s: the texts read differ from the texts shown" % what]
    for index in range(max(len(actual), len(expected))):
        got = actual[index] if index < len(actual) else "(nothing)"
        want = expected[index] if index < len(expected) else "(nothing)"
        if got != want:
            lines.append("  object %d: read %r, expected %r" % (index, got, want))
    raise Failure("\n".join(lines))


# Contents that start with neither a letter nor a digit, on which Qt 6.4's own
# boundary code never returned, and a few around them.
PROBE_CONTENTS = ['"ВИ"', '"', "   abc", "a, b.", ""]


def ask_every_boundary(reader, obj):
    """Every AT-SPI text question (each boundary, before, at and after every
    offset) over the bus, as screen readers ask while the caret moves; each
    must be answered, with a stretch of the object's own text."""
    text = obj.queryText()
    content = text.getText(0, -1)
    for boundary in range(7):  # ATSPI_TEXT_BOUNDARY_CHAR … LINE_END
        for offset in range(-1, len(content) + 2):
            for ask in (text.getTextBeforeOffset, text.getTextAtOffset, text.getTextAfterOffset):
                piece, start, end = ask(offset, boundary)
                check(start < 0 or piece == content[start:end],
                      "%r: %s(%d, %d) gave %r at %d..%d" % (content, ask.__name__, offset, boundary, piece, start, end))
    return content


def close_through_window_manager(session, reader, caption):
    """Asks the window manager to close the window with this caption, as its
    close button and Alt+F4 do; the window is listed once the manager has taken it."""
    def closed():
        return subprocess.run(["wmctrl", "-F", "-c", caption], env=session.env, capture_output=True).returncode == 0
    reader.wait_for(closed, "the window manager to take window %r" % caption)


def walk_the_code_table(session, reader, grid):
    """The keys of a table move the focus from cell to cell: each move is heard
    as a cell taking the focus, and the table places that cell as a reader asks
    it (by the cell's index, as Qt 6.4 offers no cell interface of its own)."""
    table = grid.queryTable()
    reader.wait_for(lambda: reader.has_state(grid, reader.pyatspi.STATE_FOCUSED), "the code table to have the focus")
    # The first key lands on the first cell.
    moves = [("Down", row, 0) for row in range(11)] + [("Right", 10, 1), ("End", 12, 1), ("Left", 12, 0), ("Home", 0, 0)]
    for key, row, column in moves:
        cell = table.getAccessibleAt(row, column)
        heard = len(reader.focus_gained)
        session.run(["xdotool", "key", key])
        reader.wait_for(lambda: reader.focus_gained[heard:] == [("table cell", cell.name)],
                        lambda: "%s to give the focus to %r alone (heard taking it: %r)" % (
                            key, cell.name, reader.focus_gained[heard:]))
        check(reader.has_state(cell, reader.pyatspi.STATE_FOCUSED), "%r is not focused after %s" % (cell.name, key))
        index = cell.getIndexInParent()
        place = (table.getRowAtIndex(index), table.getColumnAtIndex(index))
        check(place == (row, column), "%s: %r stands at %r, expected %r" % (key, cell.name, place, (row, column)))


def walk(session, reader, dump_lines):
    main = reader.window(MAIN_CAPTION)
    compare_rows("main window at start", reader.text_rows(main), main_window_rows("", ""))
    dump_lines += ["Main window at start:"] + reader.dump(main)

    # The LEN lesson: found by its name, pressed, read whole, answered.
    reader.press(reader.find(main, "push button", "LEN( )"))
    lesson = reader.window("LEN( )")
    compare_rows("LEN lesson", reader.text_rows(lesson), LEN_LESSON_ROWS)
    check(not reader.modal(lesson), "the lesson window is reported modal")
    edits = [obj for obj in reader.descendants(lesson) if obj.getRoleName() == "text"]
    ask_every_boundary(reader, reader.find(lesson, "label", LEN_DESCRIPTION))
    # Each task's lines belong to its box, so that a screen reader does not read
    # them on their own when the lesson opens; the box keeps the task's name.
    task_lines = [obj for obj in reader.descendants(lesson)
                  if obj.getRoleName() == "label" and obj.name != LEN_DESCRIPTION]
    check(len(task_lines) == 11, "the LEN lesson shows %d task lines, expected 11" % len(task_lines))
    for line in task_lines:
        targets = reader.labelled(line)
        check(len(targets) == 1 and targets[0].getRoleName() == "text" and targets[0].name.startswith("Задание"),
              "task line %r belongs to %r" % (line.name, [target.name for target in targets]))
    for edit in edits:
        check(not any(relation.getRelationType() == reader.pyatspi.RELATION_LABELLED_BY
                      for relation in edit.getRelationSet()), "%r names a label in place of its task" % edit.name)
    for content in PROBE_CONTENTS:
        check(edits[0].queryEditableText().setTextContents(content), "%r refused its text" % edits[0].name)
        reader.wait_for(lambda: reader.text_of(edits[0]) == content, "the text %r in the first edit" % content)
        ask_every_boundary(reader, edits[0])
    for edit, answer in zip(edits, LEN_ANSWERS):
        check(edit.queryEditableText().setTextContents(answer), "%r refused its text" % edit.name)
    reader.wait_for(lambda: [reader.text_of(edit) for edit in edits] == LEN_ANSWERS, "the answers in the edits")
    dump_lines += ["", "LEN lesson with its answers:"] + reader.dump(lesson)

    # Closing grades it: the cell and the average are read, and their change is heard.
    close_through_window_manager(session, reader, "LEN( )")
    reader.window("LEN( )", showing=False)
    cell = reader.wait_for(lambda: reader.find(main, "label", "Оценка LEN( ): 4"), "the cell named with its grade")
    average = reader.wait_for(lambda: reader.find(main, "label", "Средняя оценка: 4.0"), "the average named with it")
    reader.wait_for(lambda: reader.text_of(cell) == "4" and reader.text_of(average) == "4.0",
                    "the grade 4 and the average 4.0")
    reader.wait_for(lambda: [text for name, text in reader.inserted if name.startswith("Оценка LEN( )")] == ["4"] and
                    [text for name, text in reader.inserted if name.startswith("Средняя оценка")] == ["4.0"],
                    "the cells' texts to change")
    # The focus the main window gives carries them as its description, which a
    # screen reader speaks with it.
    news = "Оценка LEN( ) 4. Средняя оценка 4.0."
    carrier = reader.wait_for(lambda: reader.focused(main), "a focus in the main window")
    reader.wait_for(lambda: carrier.description == news, "the grade and the average as the focus's description")
    compare_rows("main window after the lesson", reader.text_rows(main),
                 main_window_rows("4", "4.0", carrier.name, news))
    dump_lines += ["", "Main window after the LEN lesson (answers 11, 12, 10):"] + reader.dump(main)

    # The About box is modal while it is shown; its OK closes it.
    reader.press_without_waiting(reader.find(main, "menu item", "О программе..."))
    about = reader.window("About")
    check(reader.modal(about), "the About box is not reported modal")
    lines = ["Product Name: Lintaro", "Version: 1.0", "Made by the Lintaro developers.",
             "Nine BASIC string functions, in Russian."]
    for line in lines:
        check(reader.labelled(reader.find(about, "label", line)) == [about], "%r is not the About box's own" % line)
    ok = reader.find(about, "push button", "OK")
    check(ok.description == "\n".join(["About"] + lines), "the About box's OK is described as %r" % ok.description)
    reader.press(reader.find(about, "push button", "OK"))
    reader.window("About", showing=False)
    # The news stayed behind with the window it came to, and no button keeps it.
    reader.wait_for(lambda: reader.focused(main), "the focus back in the main window")
    compare_rows("main window after the About box", reader.text_rows(main), main_window_rows("4", "4.0"))

    # The code table, from the CHR$ lesson: modal, its title and its first row read.
    reader.press(reader.find(main, "push button", "CHR$( )"))
    chr_lesson = reader.window("CHR$( )")
    reader.press(reader.find(chr_lesson, "push button", "Коды"))
    table = reader.window("Коды  символов")
    check(reader.modal(table), "the code table is not reported modal")
    grids = [obj for obj in reader.descendants(table) if obj.getRoleName() == "table"]
    check(len(grids) == 1, "the code table window holds %d tables, expected one" % len(grids))
    grid = grids[0].queryTable()
    check((grid.nRows, grid.nColumns) == (13, 4), "the code table is %d x %d" % (grid.nRows, grid.nColumns))

    def row(number):
        return [reader.text_of(grid.getAccessibleAt(number, column)) for column in range(4)]
    for number, expected in ((0, ["A", "65", "N", "78"]), (10, ["K", "75", "X", "88"]), (12, ["M", "77", "Z", "90"])):
        check(row(number) == expected, "the code table's row %d reads %r" % (number, row(number)))
    # Each cell is read where it is drawn, so flat review reads the rows as shown.
    k, code = grid.getAccessibleAt(10, 0), grid.getAccessibleAt(10, 1)
    k_box = k.queryText().getCharacterExtents(0, reader.pyatspi.DESKTOP_COORDS)
    code_box = code.queryText().getCharacterExtents(0, reader.pyatspi.DESKTOP_COORDS)
    check(k_box[2] > 0 and k_box[3] > 0 and abs(k_box[1] - code_box[1]) <= 1 and code_box[0] > k_box[0],
          "K is drawn at %r, its code at %r" % (k_box, code_box))
    texts = [reader.text_of(obj) for obj in reader.descendants(table)
             if obj.getRoleName() != "table cell" and reader.text_of(obj) is not None]
    check(texts == ["Коды символов\n"], "outside the table the code table window reads %r" % texts)
    headers = [header and (header.getRoleName(), header.name) for header in map(grid.getColumnHeader, range(4))]
    check(headers == [("table column header", "Буква"), ("table column header", "Код")] * 2,
          "the code table's column headers are %r" % headers)
    walk_the_code_table(session, reader, grids[0])
    close_through_window_manager(session, reader, "Коды  символов")
    reader.window("Коды  символов", showing=False)
    check(not reader.modal(table), "the closed code table is still reported modal")

    # Every close tells the grade and the average, the average unchanged by
    # ASC's and STR$'s grades too; the last one leaves no button enabled, and
    # the main window itself then carries the news.
    closes = [("CHR$( )", "3.0"), ("LEFT$( )", "2.7"), ("RIGHT$( )", "2.5"), ("MID$( )", "2.4"),
              ("INSTR( )", "2.3"), ("ASC( )", "2.3"), ("STR$( )", "2.3"), ("VAL( )", "2.2")]
    for caption, average in closes:
        if caption != "CHR$( )":
            reader.press(reader.find(main, "push button", caption))
            reader.window(caption)
        close_through_window_manager(session, reader, caption)
        reader.window(caption, showing=False)
        news = "Оценка %s 2. Средняя оценка %s." % (caption, average)
        if caption != "VAL( )":
            carrier = reader.wait_for(lambda: reader.focused(main), "a focus in the main window")
            reader.wait_for(lambda: carrier.description == news, "%r as the focus's description" % news)
    reader.wait_for(lambda: main.description == news, "%r as the main window's description" % news)
    check(reader.focused(main) is None, "%r has the focus with every button disabled" % reader.focused(main))

    # Exit from the menu ends the program.
    reader.press(reader.find(main, "menu item", "Выход"))


def walk_in_session(session, args):
    os.environ.update(session.env)
    dump_lines = []
    try:
        reader = Reader(session)
        program = session.start_program([args.program], {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                                                          "QT_QPA_PLATFORM": "xcb"})
        reader.attach(program)
        walk(session, reader, dump_lines)
        status = program.wait(timeout=TIMEOUT)
        check(status == 0, "the program ended with status %d; %s" % (status, program.report()))
    finally:
        if args.dump:
            with open(args.dump, "w") as out:
                out.write("\n".join(dump_lines) + "\n")
    print("screen-reader walk passed")
    return 0


def arguments(parser):
    parser.add_argument("program")
    parser.add_argument("--dump")


def main():
    return walk_main(arguments, walk_in_session,
                     (Failure, waiting.TimedOut, subprocess.CalledProcessError, subprocess.TimeoutExpired))


if __name__ == "__main__":
    sys.exit(main())
