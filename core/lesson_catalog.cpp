/*
 * Turns a fixed table of nine rows into the lessons of the tutorial. A row holds what differs
 * between lessons; MakeLesson and MakeTask derive headings, captions, control names and prompts
 * from the row and its position. The finished lessons sit in one array that LessonCatalog builds
 * once, and LessonByNumber is the range-checked way into it. Description texts stay out of that
 * array: TLesson::Description goes back to the row by Number, lays out a document and writes it as
 * RTF on each call. Moving a row therefore changes its lesson number, button name and grade cell
 * together.
 */
#include "core/lesson_catalog.h"

#include <stdexcept>
#include <string>

#include "core/lesson_descriptions.h"
#include "core/lesson_phrases.h"
#include "rtf/writer.h"

namespace lintaro {
namespace {

// The pointers go to string literals, which live as long as the program. Statement, Variable and
// AnswerKey must not be null, because MakeTask turns them into strings without a check; only Given
// may be.
struct TTaskRow {
    const char* Given;  // nullptr: the task has no given line
    const char* Statement;
    const char* Variable;  // the statement's target as the prompt names it
    // The grader trims blanks from the learner's answer but not from this key, then compares
    // bytes. Quotes and inner blanks are thus part of the answer, as in "НЫЙ Б", and a key with a
    // blank at either end could never be matched.
    const char* AnswerKey;
};

// The order of Tasks is the order in which the grader pairs the three answers with their keys.
// Description holds content only and becomes a document on request.
struct TLessonRow {
    const char* FunctionName;
    // Stored because it does not follow from the lesson number: lesson 1 uses TForm2, lesson 7
    // TForm8 and lesson 8 TForm10.
    const char* WindowClass;
    bool HasCodesButton;
    TDescriptionContent Description;
    std::array<TTaskRow, 3> Tasks;
};

// Button order. Some texts hold Cyrillic letters that look like Latin ones
// (А for the variable A, the М of МID$, the Р in "Р"); they stand exactly where
// the learner sees them, and the keys follow the learner's reading of them.
constexpr TLessonRow LessonRows[LessonCount] = {
    {"LEN", "TForm2", false,
     {.DefinitionAlignment = rtf::TAlignment::Center,
      .LeadingBlanks = 0,
      .Signature = "LEN(строка)",
      .Definition = "-возвращает количество символов в строке.",
      .FirstExample = "A$=\"МОЙ КОМПЬЮТЕР\"",
      .SecondExample = "B=LEN(A$)",
      .ResultVariable = "B",
      .ResultValue = "13"},
     {{{nullptr, "A=LEN(\"ИНФОРМАТИКА\")", "А", "11"},
       {"А$=\"ПРОЦЕССОР\"", "B=LEN(A$)+3", "B", "12"},
       {"A$=\"ДИСК\"", "B=LEN(\"ГИБКИЙ \"+A$)", "B", "11"}}}},
    {"LEFT$", "TForm3", false,
     {.DefinitionAlignment = rtf::TAlignment::Center,
      .LeadingBlanks = 0,
      .Signature = "LEFT$(строка, количество)",
      .Definition = "-копирует из строки слева заданное количество символов.",
      .FirstExample = "A$=\"ПРОГРАММА\"",
      .SecondExample = "B$=LEFT$(A$,4)",
      .ResultVariable = "B$",
      .ResultValue = "\"ПРОГ\""},
     {{{"T=2", "A$=LEFT$(\"ВИНЧЕСТЕР\",T)", "А$", "\"ВИ\""},
       {"А$=\"МЫШЬ\"", "B$=LEFT$(A$+\"+КЛАВИАТУРА\",9)+\"А\"", "B$", "\"МЫШЬ+КЛАВА\""},
       {"A$=\"ПАПКА\"", "B$=LEFT$(\"LEN(A$)\",LEN(A$)-2)", "B$", "\"LEN\""}}}},
    {"RIGHT$", "TForm4", false,
     {.DefinitionAlignment = rtf::TAlignment::Center,
      .LeadingBlanks = 0,
      .Signature = "RIGHT$(строка, количество)",
      .Definition = "-копирует из строки справа заданное количество символов.",
      .FirstExample = "A$=\"АЛГОРИТМ\"",
      .SecondExample = "B$=RIGHT$(A$,4)",
      .ResultVariable = "B$",
      .ResultValue = "\"РИТМ\""},
     {{{nullptr, "A$=RIGHT$(\"РЕДАКТОР\",3)", "А$", "\"ТОР\""},
       {"А=5", "B$=RIGHT$(\"ТАБЛИЦА\",A-SQR(4))", "B$", "\"ИЦА\""},
       {"A$=\"ЛОГИКА\"", "B$=RIGHT$(LEFT$(A$,4),2)", "B$", "\"ГИ\""}}}},
    {"MID$", "TForm5", false,
     {.DefinitionAlignment = rtf::TAlignment::Center,
      .LeadingBlanks = 5,
      .Signature = "МID$(строка, позиция, количество)",
      .Definition = "-копирует из строки с заданной позиции заданное количество символов.",
      .FirstExample = "A$=\"МОНИТОР\"",
      .SecondExample = "B$=MID$(A$,2,3)",
      .ResultVariable = "B$",
      .ResultValue = "\"ОНИ\""},
     {{{"A=7", "B$=MID$(\"СИСТЕМНЫЙ БЛОК\",А , 5)", "B$", "\"НЫЙ Б\""},
       {"А=4", "B$=MID$(\"ПРИНТЕР\",A , A/2)", "B$", "\"НТ\""},
       {"A$=\"ДИСК\"", "B$=MID$(A$,3,4)", "B$", "\"СК\""}}}},
    {"INSTR", "TForm6", false,
     {.DefinitionAlignment = rtf::TAlignment::Center,
      .LeadingBlanks = 3,
      .Signature = "INSTR(позиция, строка1, строка2)",
      .Definition = "-определяет номер позиции первого вхождения строки2 в строку1, начав поиск с заданной позиции.",
      .FirstExample = "A$=\"МАТЕМАТИКА - ОСНОВА ИНФОРМАТИКИ\"",
      .SecondExample = "B=INSTR(3,A$,\"МА\")",
      .ResultVariable = "B",
      .ResultValue = "5"},
     {{{"A$=\"ИНТЕРНЕТ-СЕТЬ СЕТЕЙ\"", "B=INSTR(1, A$, \"СЕТ\")", "B", "10"},
       {"А$=\"РО\"", "B=INSTR(6,\"ПРОГРАММИРОВАНИЕ\", A$)", "B", "10"},
       {"A$=\"СОРТИРОВКА\"", "B=INSTR(A$,\"Р\")", "B", "3"}}}},
    {"CHR$", "TForm7", true,
     {.DefinitionAlignment = rtf::TAlignment::Center,
      .LeadingBlanks = 2,
      .Signature = "CHR$(код)",
      .Definition = "-возвращает символ с соответствующим кодом",
      .CodeRangeNote = true,
      .FirstExample = "A=65",
      .SecondExample = "B$=CHR$(A)",
      .ResultVariable = "B$",
      .ResultValue = "\"A\""},
     {{{nullptr, "B$=CHR$(ABS(65-140))", "B$", "\"K\""},
       {"А=81", "B$=CHR$(60+SQR(81))", "B$", "\"E\""},
       {nullptr, "A$=CHR$(ASC(\"ЭВМ\"))", "A$", "\"Э\""}}}},
    {"ASC", "TForm8", true,
     {.DefinitionAlignment = rtf::TAlignment::Left,
      .LeadingBlanks = 14,
      .Signature = "ASC(строка)",
      .Definition = "-возвращает код первого символа строки.",
      .GapAfterDefinition = true,
      .FirstExample = "A$=\"CD-ROM\"",
      .SecondExample = "B=ASC(A$)",
      .ResultVariable = "B",
      .ResultValue = "67"},
     {{{nullptr, "A=ASC(\"BASIC\")", "A", "66"},
       {nullptr, "A=ASC(CHR$(70))", "A", "70"},
       {"A$=\"IBM PC\"", "B=ASC(RIGHT$(A$, 4))", "B", "77"}}}},
    {"STR$", "TForm10", false,
     {.DefinitionAlignment = rtf::TAlignment::Center,
      .LeadingBlanks = 5,
      .Signature = "STR$(число)",
      .Definition = "-превращает число в строку символов оставляя место для знака.",
      .FirstExample = "A=12.3",
      .SecondExample = "B$=STR$(A)",
      .ResultVariable = "B$",
      .ResultValue = "\" 12.3\""},
     {{{"A=-7", "B$=STR$(A)", "B$", "\"-7\""},
       {nullptr, "B$=\"Q:\"+STR$(SQR(36))", "B$", "\"Q: 6\""},
       {"A$=\"3\"", "B$=STR$(VAL(A$))", "B$", "\" 3\""}}}},
    {"VAL", "TForm11", false,
     {.DefinitionAlignment = rtf::TAlignment::Center,
      .LeadingBlanks = 5,
      .Signature = "VAL(строка)",
      .Definition = "-превращает строку в число до тех пор пока это возможно.",
      .FirstExample = "A$=\"3.5 ДЮЙМА\"",
      .SecondExample = "B=VAL(A$)",
      .ResultVariable = "B",
      .ResultValue = "3. 5"},
     {{{nullptr, "A=VAL(MID$(\"14-15\", 2, 3))", "A", "4"},
       {"А$=\"C++\"", "B=VAL(A$)+5", "B", "5"},
       {nullptr, "A=VAL(STR$(64)+\" БИТА\")", "A", "64"}}}},
};

// The prompt of task 1 leaves room after the question, as the lesson window shows it.
constexpr const char* FirstPromptTail = "   ";

TLessonTask MakeTask(const TTaskRow& row, int taskNumber) {
    TLessonTask task;
    task.Heading = "Задание №" + std::to_string(taskNumber);
    // Without a given line the optional stays empty instead of holding an empty string, so a
    // reader of the task can tell the two apart.
    if (row.Given != nullptr) task.Given = row.Given;
    task.Statement = row.Statement;
    // In lesson 1 the first prompt is "Переменная А получает значение" plus three blanks; the
    // prompts of tasks 2 and 3 end right after the phrase.
    task.Prompt = VariableGetsValue(row.Variable) + (taskNumber == 1 ? FirstPromptTail : "");
    task.AnswerKey = row.AnswerKey;
    return task;
}

// The number must be the row's position plus one, as it goes into the control names. The fourth
// row, for example, gives the caption MID$( ), Button4, StaticText4 and the window Form5 of class
// TForm5.
TLesson MakeLesson(const TLessonRow& row, int number) {
    TLesson lesson;
    lesson.Number = number;
    lesson.FunctionName = row.FunctionName;
    lesson.Caption = lesson.FunctionName + "( )";
    lesson.ButtonName = "Button" + std::to_string(number);
    lesson.WindowClass = row.WindowClass;
    // Drops the leading T, so TForm2 becomes Form2. The class name must not be empty, since
    // substr(1) throws on an empty string.
    lesson.WindowName = lesson.WindowClass.substr(1);
    lesson.GradeCellName = "StaticText" + std::to_string(number);
    lesson.HasCodesButton = row.HasCodesButton;
    for (int t = 0; t < 3; ++t) lesson.Tasks[t] = MakeTask(row.Tasks[t], t + 1);
    return lesson;
}

std::array<TLesson, LessonCount> BuildCatalog() {
    std::array<TLesson, LessonCount> lessons;
    // Row n - 1 becomes lesson n; LessonByNumber and LessonDescriptionDocument rely on the same
    // shift by one.
    for (int n = 1; n <= LessonCount; ++n) lessons[n - 1] = MakeLesson(LessonRows[n - 1], n);
    return lessons;
}

}  // namespace

// Works from Number alone, so changing other fields of a copied lesson does not alter the text,
// and a default-made lesson with Number 0 throws std::out_of_range.
std::string TLesson::Description() const { return rtf::WriteRtf(LessonDescriptionDocument(Number)); }

const std::array<TLesson, LessonCount>& LessonCatalog() {
    // C++ initialises a local static once even when threads race for the first call, and the
    // references handed out stay valid until static objects are destroyed at exit.
    static const std::array<TLesson, LessonCount> catalog = BuildCatalog();
    return catalog;
}

const TLesson& LessonByNumber(int number) {
    // The check has to come before the lookup, because operator[] on the array does not check its
    // index.
    if (number < 1 || number > LessonCount) throw std::out_of_range("no lesson " + std::to_string(number));
    return LessonCatalog()[number - 1];
}

rtf::TDocument LessonDescriptionDocument(int number) {
    LessonByNumber(number);  // throws for a number outside 1..9
    // Reads the row directly, since the built lessons do not carry the description content.
    return DescriptionDocument(LessonRows[number - 1].Description);
}

}  // namespace lintaro
