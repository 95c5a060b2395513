"""The handbook's keys table tried on the real program. The table is read from
docs/handbook.ru.md and docs/handbook.en.md (the two must agree row by row);
each row says where (a window, the menu, a button), which keys (one, a sequence
or alternatives) and what they do. Each row, and each alternative of a row, is
tried on a fresh start of the program on an X server of its own (Xvfb) under
openbox: the place is reached with real X input (XTest through xdotool), the
keys are pressed, and what the row says is checked from the outside, on the X
server (windows shown, the active one, the program's end) and as a screen reader
reads it (the focus, the grades). A row whose place, key or effect this test
does not know fails, so a changed handbook and a changed program both show.

"Does nothing" is checked with the next key that does something: the program
handles keys in order, so once that one has done what it does from where the
row began, the row's key did nothing before it.

Run: handbook_keys_test.py PROGRAM DOCS_FOLDER [unittest arguments, such as -k PATTERN]
"""

import contextlib
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import desktop_test  # noqa: E402
import waiting  # noqa: E402

from desktop_test import ABOUT, CODES, LESSONS, MAIN, TIMEOUT  # noqa: E402

SETUP = "openbox"
PROGRAM = DOCS = None
HANDBOOKS = {"ru": ("handbook.ru.md", "Клавиши"), "en": ("handbook.en.md", "Keys")}

# The places a row starts from, by their names in either handbook.
PLACES = {
    "Главное окно": "main", "Main window": "main",
    "Меню «Файл»": "menu", "The menu «Файл»": "menu",
    "Окно урока": "lesson", "Lesson window": "lesson",
    "Кнопка «Коды»": "codes button", "The button «Коды»": "codes button",
    "Таблица кодов": "code table", "Code table": "code table",
    "Окно «О программе»": "about", "About box": "about",
}
# Key names as the handbooks write them, and as xdotool sends them.
KEYS = {
    "Tab": "Tab", "Shift+Tab": "shift+Tab", "Пробел": "space", "Space": "space", "Enter": "Return",
    "Esc": "Escape", "Alt+F4": "alt+F4", "Alt": "alt", "↓": "Down", "Alt+Ф": "alt+Cyrillic_ef", "В": "Cyrillic_ve",
    "↑": "Up", "→": "Right", "←": "Left", "Home": "Home", "End": "End", "Page Up": "Prior", "Page Down": "Next",
}
# Keys a learner presses with the Russian layout active.
RUSSIAN = {"alt+Cyrillic_ef", "Cyrillic_ve"}
SEQUENCE = re.compile(r"^,? *(затем|then) *$")
ALTERNATIVE = re.compile(r"^ *(или|or) *$")
# What a row's keys do, by the words its effect begins with in each handbook.
EFFECTS = [
    ("next lesson button", "следующая кнопка урока", "next lesson button"),
    ("previous lesson button", "предыдущая кнопка урока", "previous lesson button"),
    ("opens the lesson", "открывает урок", "opens the lesson"),
    ("opens the menu", "открывает меню «Файл»", "opens the menu «Файл»"),
    ("ends the program", "завершает программу", "ends the program"),
    ("opens the About box", "открывает окно «О программе»", "opens the About box"),
    ("closes the menu", "закрывает меню", "closes the menu"),
    ("next answer box", "следующее поле ответа", "next answer box"),
    ("previous answer box", "предыдущее поле ответа", "previous answer box"),
    ("hands the answers in", "сдаёт ответы", "hands the answers in"),
    ("opens the code table", "открывает таблицу кодов", "opens the code table"),
    ("closes the code table", "закрывает таблицу кодов", "closes the code table"),
    ("closes the About box", "закрывает окно «О программе»", "closes the About box"),
    ("nothing", "ничего не делает", "does nothing"),
    ("moves through the table", "ведёт программу чтения с экрана по таблице", "moves a screen reader through the table"),
]
# The key, and what it does, that shows a key did nothing from a place.
NEXT_KEY = {"main": ("Tab", "next lesson button"), "lesson": ("Tab", "next answer box"),
            "code table": ("alt+F4", "closes the code table"), "about": ("alt+F4", "closes the About box")}
# The lesson of the "lesson" place, the task its focus is in, and that task's right answer.
LESSON, TASK, RIGHT_ANSWER = "LEN( )", 2, "12"
CODES_LESSON = "CHR$( )"
MENU_ITEM = "О программе..."
# The code table's cell a screen reader is on after each key, from the cell of 66 (row B, the codes of A to M).
TABLE_MOVES = {"Down": "67", "Up": "65", "Right": "O", "Left": "B", "Home": "65", "Prior": "65", "End": "77",
               "Next": "77"}


class Row:
    def __init__(self, line, place, alternatives, effect):
        self.line, self.place, self.alternatives, self.effect = line, place, alternatives, effect

    def same_as(self, other):
        return (self.place, self.alternatives, self.effect) == (other.place, other.alternatives, other.effect)

    def __repr__(self):
        return "%s: %s, then %s" % (self.place, " or ".join("+".join(keys) for keys in self.alternatives),
                                    self.effect)


def read_keys_table(language):
    """The rows of the table under the handbook's keys heading. Raises for a cell this test cannot read."""
    name, heading = HANDBOOKS[language]
    path = os.path.join(DOCS, name)
    with open(path, encoding="utf-8") as handbook:
        lines = handbook.read().splitlines()
    start = lines.index("## " + heading)
    rows, problems = [], []
    for number, line in enumerate(lines[start + 1:], start + 2):
        if line.startswith("## "):
            break
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        if len(cells) != 3 or set(cells[0]) <= set("-: ") or cells[0] in ("Где", "Where"):
            continue
        where = "%s:%d" % (name, number)
        try:
            rows.append(Row(where, place_of(cells[0]), keys_of(cells[1]), effect_of(cells[2], language)))
        except ValueError as problem:
            problems.append("%s: %s" % (where, problem))
    if problems:
        raise ValueError("rows this test cannot try:\n" + "\n".join(problems))
    if not rows:
        raise ValueError("%s has no keys table under '## %s'" % (path, heading))
    return rows


def place_of(cell):
    if cell not in PLACES:
        raise ValueError("no such place as %r" % cell)
    return PLACES[cell]


def keys_of(cell):
    """The alternatives of a keys cell, each a sequence of xdotool key names."""
    parts = re.split(r"`([^`]*)`", cell)
    words, names = parts[0::2], parts[1::2]
    if not names or words[0].strip() or words[-1].strip():
        raise ValueError("keys %r are not each in backquotes" % cell)
    alternatives = [[]]
    for name, after in zip(names, words[1:-1] + [None]):
        if name not in KEYS:
            raise ValueError("no such key as %r" % name)
        alternatives[-1].append(KEYS[name])
        if after is None or SEQUENCE.match(after):
            continue
        if not ALTERNATIVE.match(after):
            raise ValueError("%r between keys is neither 'then' nor 'or'" % after)
        alternatives.append([])
    return tuple(tuple(keys) for keys in alternatives)


def effect_of(cell, language):
    index = 1 if language == "ru" else 2
    for effect in sorted(EFFECTS, key=lambda e: -len(e[index])):
        if cell.startswith(effect[index]):
            return effect[0]
    raise ValueError("no known effect begins %r" % cell)


class HandbookKeysTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = desktop_test.Desktop(SETUP)

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def test_both_handbooks_give_the_same_keys(self):
        russian, english = read_keys_table("ru"), read_keys_table("en")
        self.assertEqual(len(russian), len(english), "the tables have %d and %d rows" % (len(russian), len(english)))
        for ru, en in zip(russian, english):
            self.assertTrue(ru.same_as(en), "%s says %r, %s says %r" % (ru.line, ru, en.line, en))

    def test_each_key_of_the_handbook_does_what_it_says(self):
        for row in read_keys_table("ru"):
            for keys in row.alternatives:
                with self.subTest(row=row.line, keys="+".join(keys)), contextlib.ExitStack() as stack:
                    # The layout is chosen before the program starts, as a learner's is. (Measured on
                    # two loaded cores: Alt+Ф sent right after switching layouts now and then reached
                    # the program before it had read the new keymap, and opened no menu.)
                    self.layout("ru" if RUSSIAN.intersection(keys) else "us")
                    self.start_program(stack)
                    self.reach(row.place)
                    self.press_and_check(row.place, keys, row.effect)

    # --- the program and what a screen reader reads of it

    def start_program(self, stack):
        desktop = self.desktop
        env = dict(desktop.env, DBUS_SESSION_BUS_ADDRESS=desktop_test.BUS_ADDRESS, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program = waiting.WatchedProgram([PROGRAM], os.path.join(desktop.runtime.name, "program.log"), env=env)
        stack.callback(self.stop_program)
        desktop.program = self.program
        desktop.reports_active = self.reports_active
        desktop.window(MAIN, TIMEOUT)
        desktop.wait_active(MAIN, TIMEOUT)

    def stop_program(self):
        self.desktop.program = None
        self.program.stop()
        self.desktop.gone(MAIN, TIMEOUT)

    def app(self):
        return self.desktop.wait_for(lambda: desktop_test.READER.find_application(pid=self.program.pid),
                                     "the program on the accessibility bus")

    def reports_active(self, name):
        reader = desktop_test.READER
        app = reader.find_application(pid=self.program.pid)
        window = app and reader.child_window(app, name)
        return window is not None and reader.active(window)

    def focus(self):
        """(window, role, name) of each object that has the focus."""
        reader = desktop_test.READER
        app = self.app()
        found = []
        for index in range(app.childCount):
            window = app.getChildAtIndex(index)
            for obj in reader.descendants(window) if window is not None else ():
                obj.clear_cache()
                if obj.getState().contains(reader.pyatspi.STATE_FOCUSED):
                    found.append((window.name, obj.getRoleName(), obj.name))
        return found

    def focused(self, window, role, name_start=""):
        """The name of the object of that role focused in the window, if its name begins so."""
        for focus_window, focus_role, name in self.focus():
            if (focus_window, focus_role) == (window, role) and name.startswith(name_start):
                return name
        return None

    def wait_focus(self, window, role, name_start=""):
        return self.desktop.wait_for(lambda: self.focused(window, role, name_start),
                                     "the focus on %s %r in %s (focus: %s)" % (role, name_start, window, self.focus()))

    def board(self):
        """The text of the lesson's grade cell and of the average cell."""
        names = ["Оценка " + LESSON, "Средняя оценка"]
        main = desktop_test.READER.child_window(self.app(), MAIN)
        cells = {obj.name.split(":")[0]: obj for obj in desktop_test.READER.descendants(main)
                 if obj.getRoleName() == "label" and obj.name.split(":")[0] in names}
        return tuple(desktop_test.READER.text_of(cells[name]) if name in cells else None for name in names)

    def layout(self, name):
        subprocess.run(["setxkbmap", name], env=self.desktop.env, check=True)

    # --- the places a row starts from

    def reach(self, place):
        desktop = self.desktop
        self.wait_focus(MAIN, "push button", LESSONS[0])
        if place == "main":
            return
        if place in ("menu", "about"):
            desktop.keys("alt", "Down")
            self.wait_focus(MAIN, "menu item", MENU_ITEM)
            if place == "about":
                desktop.keys("Return")
                desktop.wait_active(ABOUT)
            return
        if place == "lesson":
            desktop.keys("space")
            desktop.wait_active(LESSON)
            self.wait_focus(LESSON, "text", "Задание №1")
            desktop.keys("Tab")
            self.wait_focus(LESSON, "text", "Задание №%d" % TASK)
            return
        # The CHR$ lesson's button «Коды», after its three answer boxes.
        desktop.keys(*["Tab"] * LESSONS.index(CODES_LESSON))
        self.wait_focus(MAIN, "push button", CODES_LESSON)
        desktop.keys("space")
        desktop.wait_active(CODES_LESSON)
        desktop.keys("Tab", "Tab", "Tab")
        self.wait_focus(CODES_LESSON, "push button", "Коды")
        if place == "code table":
            desktop.keys("space")
            desktop.wait_active(CODES)

    # --- what the keys do

    def press(self, keys):
        for key in keys:
            self.desktop.keys(key)

    def press_and_check(self, place, keys, effect, before=None):
        """Presses the keys from the place and checks the effect; before is the focus
        where the place was reached, when keys were pressed since."""
        desktop = self.desktop
        before = before or self.focus()
        if effect == "nothing":
            if place not in NEXT_KEY:
                self.fail("this test knows no key that shows a key did nothing in the place %r" % place)
            windows = set(desktop.top_levels())
            self.press(keys)
            next_key, next_effect = NEXT_KEY[place]
            self.press_and_check(place, [next_key], next_effect, before)
            if next_key == "Tab":
                self.assertEqual(set(desktop.top_levels()), windows)
            return
        if effect == "moves through the table":
            return self.move_through_the_code_table(keys)
        if effect == "hands the answers in":
            desktop.type(RIGHT_ANSWER)
        self.press(keys)
        focused = {role: name for _, role, name in before}
        step = -1 if effect.startswith("previous") else 1
        if effect in ("next lesson button", "previous lesson button"):
            start = LESSONS.index(focused["push button"])
            self.wait_focus(MAIN, "push button", LESSONS[(start + step) % len(LESSONS)])
        elif effect in ("next answer box", "previous answer box"):
            task = int(re.match(r"Задание №(\d)", focused["text"]).group(1))
            self.wait_focus(LESSON, "text", "Задание №%d" % (task + step))
        elif effect == "opens the lesson":
            desktop.wait_active(focused["push button"])
            self.wait_focus(focused["push button"], "text", "Задание №1")
        elif effect == "opens the menu":
            self.wait_focus(MAIN, "menu item", MENU_ITEM)
        elif effect == "closes the menu":
            desktop.wait_for(lambda: not self.focused(MAIN, "menu item", MENU_ITEM) and self.focused(MAIN, "menu item"),
                             "the menu closed, its title «Файл» kept (focus: %s)" % self.focus())
            self.press(keys)
            self.wait_focus(MAIN, "push button")
        elif effect == "ends the program":
            desktop.program = None
            self.assertEqual(self.program.wait(TIMEOUT), 0, self.program.report())
        elif effect == "opens the About box":
            desktop.wait_active(ABOUT)
        elif effect == "closes the About box":
            desktop.gone(ABOUT)
            desktop.wait_active(MAIN)
        elif effect == "hands the answers in":
            desktop.gone(LESSON)
            desktop.wait_active(MAIN)
            desktop.wait_for(lambda: self.board() == ("3", "3.0"),
                             "the grade 3 and the average 3.0 (board: %s)" % (self.board(),))
        elif effect == "opens the code table":
            desktop.wait_active(CODES)
        elif effect == "closes the code table":
            desktop.gone(CODES)
            desktop.wait_active(CODES_LESSON)
            self.wait_focus(CODES_LESSON, "push button", "Коды")
        else:
            self.fail("no check for the effect %r" % effect)


    def move_through_the_code_table(self, keys):
        """The first key lands on the first cell; from the cell of 66 the keys land
        where a table's cursor would."""
        for key, cell in (("Down", "A"), ("Down", "B"), ("Right", "66")):
            self.press([key])
            self.wait_focus(CODES, "table cell", cell)
        self.press(keys)
        self.wait_focus(CODES, "table cell", TABLE_MOVES[keys[-1]])


def setUpModule():
    desktop_test.SETUP = SETUP
    desktop_test.setUpModule()


def tearDownModule():
    desktop_test.tearDownModule()


if __name__ == "__main__":
    PROGRAM, DOCS = sys.argv[1:3]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
