/*
 * Compares the lesson catalogue, nine lessons of three tasks each, with tables written out here:
 * windows, given lines, answer keys and look-alike letters. Many checks turn on telling Cyrillic
 * letters from Latin ones that look the same, so texts are decoded to code points or turned into
 * Windows-1251 bytes before comparison. The table of look-alike places serves two tests: one
 * confirms that each listed letter is there, the other takes the listed places as exceptions to
 * the alphabet rule. A change to a catalogue text can therefore need a matching change in that
 * table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/lesson_catalog.h"
#include "rtf/codepage.h"

namespace lintaro {
namespace {

using rtf::DecodeUtf8;
using rtf::EncodeChar;
using rtf::EncodeUtf8;

const std::string PromptStart = "Переменная ";
const std::string PromptEnd = " получает значение";

TEST(LessonCatalogTest, LessonsAndTheirWindowsInButtonOrder) {
    struct TRow {
        const char* Function;
        const char* Caption;
        const char* WindowClass;
        const char* WindowName;
        bool HasCodesButton;
    };
    const TRow rows[LessonCount] = {
        {"LEN", "LEN( )", "TForm2", "Form2", false},
        {"LEFT$", "LEFT$( )", "TForm3", "Form3", false},
        {"RIGHT$", "RIGHT$( )", "TForm4", "Form4", false},
        {"MID$", "MID$( )", "TForm5", "Form5", false},
        {"INSTR", "INSTR( )", "TForm6", "Form6", false},
        {"CHR$", "CHR$( )", "TForm7", "Form7", true},
        {"ASC", "ASC( )", "TForm8", "Form8", true},
        {"STR$", "STR$( )", "TForm10", "Form10", false},
        {"VAL", "VAL( )", "TForm11", "Form11", false},
    };
    const auto& catalog = LessonCatalog();
    for (int n = 1; n <= LessonCount; ++n) {
        SCOPED_TRACE(n);
        const TLesson& lesson = catalog[n - 1];
        const TRow& row = rows[n - 1];
        // The same address is required, so LessonByNumber must hand out the catalogue's own entry
        // and not a copy.
        EXPECT_EQ(&LessonByNumber(n), &lesson);
        EXPECT_EQ(lesson.Number, n);
        EXPECT_EQ(lesson.FunctionName, row.Function);
        EXPECT_EQ(lesson.Caption, row.Caption);
        EXPECT_EQ(lesson.WindowClass, row.WindowClass);
        EXPECT_EQ(lesson.WindowName, row.WindowName);
        EXPECT_EQ(lesson.HasCodesButton, row.HasCodesButton);
        // Window numbers skip from TForm8 to TForm10, so lessons 8 and 9 do not follow the n + 1
        // pattern of the first seven.
        EXPECT_NE(lesson.WindowClass, "TForm9");
        for (int t = 1; t <= 3; ++t) EXPECT_EQ(lesson.Tasks[t - 1].Heading, "Задание №" + std::to_string(t));
    }
}

TEST(LessonCatalogTest, NumbersOutsideTheCatalogueAreRejected) {
    for (int number : {0, -1, 10, 1 << 30}) {
        SCOPED_TRACE(number);
        EXPECT_THROW(LessonByNumber(number), std::out_of_range);
    }
}

TEST(LessonCatalogTest, ExactlyTheNineTasksWithoutAGivenLine) {
    const std::set<std::pair<int, int>> withoutGiven = {{1, 1}, {3, 1}, {6, 1}, {6, 3}, {7, 1},
                                                        {7, 2}, {8, 2}, {9, 1}, {9, 3}};
    for (const TLesson& lesson : LessonCatalog()) {
        for (int t = 1; t <= 3; ++t) {
            SCOPED_TRACE(std::to_string(lesson.Number) + "/" + std::to_string(t));
            const auto& given = lesson.Tasks[t - 1].Given;
            // The comparison works both ways: a listed task with a given line fails, and so does
            // an unlisted task without one.
            EXPECT_EQ(!given.has_value(), withoutGiven.count({lesson.Number, t}) == 1);
            if (given) {
                EXPECT_FALSE(given->empty());
            }
        }
    }
}

std::string Win1251Hex(const std::string& utf8) {
    std::string hex;
    for (char32_t ch : DecodeUtf8(utf8)) {
        const auto byte = EncodeChar(204, ch);
        char cell[4];
        std::snprintf(cell, sizeof cell, byte ? "%02X " : "?? ", byte.value_or(0));
        hex += cell;
    }
    // The last cell leaves a blank behind; pop_back on an empty string is undefined, hence the
    // test.
    if (!hex.empty()) hex.pop_back();
    return hex;
}

TEST(LessonCatalogTest, AnswerKeysAreTheGivenWindows1251Bytes) {
    struct TRow {
        int Lesson, Task;
        const char* Bytes;
    };
    // Hex shows which alphabet a letter comes from: in lesson 6, task 1 the 4B is Latin K, while
    // Cyrillic К would be CA. Lesson 2, task 2 joins МЫШЬ and +КЛАВИАТУРА, keeps 9 characters and
    // adds А, which gives the ten bytes between the quotes.
    const TRow rows[] = {
        {1, 1, "31 31"},
        {1, 2, "31 32"},
        {1, 3, "31 31"},
        {2, 1, "22 C2 C8 22"},
        {2, 2, "22 CC DB D8 DC 2B CA CB C0 C2 C0 22"},
        {2, 3, "22 4C 45 4E 22"},
        {3, 1, "22 D2 CE D0 22"},
        {3, 2, "22 C8 D6 C0 22"},
        {3, 3, "22 C3 C8 22"},
        {4, 1, "22 CD DB C9 20 C1 22"},
        {4, 2, "22 CD D2 22"},
        {4, 3, "22 D1 CA 22"},
        {5, 1, "31 30"},
        {5, 2, "31 30"},
        {5, 3, "33"},
        {6, 1, "22 4B 22"},
        {6, 2, "22 45 22"},
        {6, 3, "22 DD 22"},
        {7, 1, "36 36"},
        {7, 2, "37 30"},
        {7, 3, "37 37"},
        {8, 1, "22 2D 37 22"},
        {8, 2, "22 51 3A 20 36 22"},
        {8, 3, "22 20 33 22"},
        {9, 1, "34"},
        {9, 2, "35"},
        {9, 3, "36 34"},
    };
    ASSERT_EQ(std::size(rows), 27u);
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.Lesson) + "/" + std::to_string(row.Task));
        EXPECT_EQ(Win1251Hex(LessonByNumber(row.Lesson).Tasks[row.Task - 1].AnswerKey), row.Bytes);
    }
}

// Texts given to the learner must be encodable for the single-byte windows.
TEST(LessonCatalogTest, EveryTaskTextIsWindows1251) {
    for (const TLesson& lesson : LessonCatalog()) {
        for (const TLessonTask& task : lesson.Tasks) {
            // A task without a given line contributes an empty string, which yields no hex and
            // passes.
            for (const std::string& text : {lesson.Caption, task.Heading, task.Given.value_or(""),
                                            task.Statement, task.Prompt, task.AnswerKey}) {
                SCOPED_TRACE(text);
                EXPECT_EQ(Win1251Hex(text).find("??"), std::string::npos);
            }
        }
    }
}

TEST(LessonCatalogTest, PromptsNameTheTargetAndOnlyTheFirstEndsInThreeBlanks) {
    // Where the prompt writes the target with a Cyrillic А, the look-alike table checks it.
    const std::set<std::pair<int, int>> cyrillicTarget = {{1, 1}, {2, 1}, {3, 1}};
    for (const TLesson& lesson : LessonCatalog()) {
        for (int t = 1; t <= 3; ++t) {
            SCOPED_TRACE(std::to_string(lesson.Number) + "/" + std::to_string(t));
            const TLessonTask& task = lesson.Tasks[t - 1];
            const std::string end = PromptEnd + (t == 1 ? "   " : "");
            // Without this stop, a short prompt would make the unsigned subtractions below wrap
            // around.
            ASSERT_GE(task.Prompt.size(), PromptStart.size() + end.size());
            EXPECT_EQ(task.Prompt.substr(0, PromptStart.size()), PromptStart);
            EXPECT_EQ(task.Prompt.substr(task.Prompt.size() - end.size()), end);
            const std::string target = task.Prompt.substr(
                PromptStart.size(), task.Prompt.size() - PromptStart.size() - end.size());
            // The target must equal the statement up to its first =, for example B$ in lesson 2,
            // task 2. The three listed prompts are left out because their Cyrillic А differs from
            // the statement's letter even though it looks the same.
            if (cyrillicTarget.count({lesson.Number, t}) == 0) {
                EXPECT_EQ(target, task.Statement.substr(0, task.Statement.find('=')));
            }
        }
    }
}

enum class TField { Given, Statement, Prompt };

const std::string& FieldText(const TLessonTask& task, TField field) {
    // The function returns a reference, so the text for a missing given line has to outlive the
    // call.
    static const std::string none;
    switch (field) {
        case TField::Given: return task.Given ? *task.Given : none;
        case TField::Statement: return task.Statement;
        default: return task.Prompt;
    }
}

struct TLookAlike {
    int Lesson, Task;
    TField Field;
    const char* Text;
    int Position;  // in characters, from 1
    char32_t Letter;
};

// The whole text stands beside the position so that an edited text fails outright instead of
// shifting the letter. In the prompts 12 follows from the ten letters of Переменная and a blank.
const TLookAlike LookAlikes[] = {
    {1, 1, TField::Prompt, "Переменная А получает значение   ", 12, U'\u0410'},
    {1, 2, TField::Given, "А$=\"ПРОЦЕССОР\"", 1, U'\u0410'},
    {2, 1, TField::Prompt, "Переменная А$ получает значение   ", 12, U'\u0410'},
    {2, 2, TField::Given, "А$=\"МЫШЬ\"", 1, U'\u0410'},
    {2, 2, TField::Statement, "B$=LEFT$(A$+\"+КЛАВИАТУРА\",9)+\"А\"", 31, U'\u0410'},
    {3, 1, TField::Prompt, "Переменная А$ получает значение   ", 12, U'\u0410'},
    {3, 2, TField::Given, "А=5", 1, U'\u0410'},
    {4, 1, TField::Statement, "B$=MID$(\"СИСТЕМНЫЙ БЛОК\",А , 5)", 26, U'\u0410'},
    {4, 2, TField::Given, "А=4", 1, U'\u0410'},
    {5, 2, TField::Given, "А$=\"РО\"", 1, U'\u0410'},
    {5, 3, TField::Statement, "B=INSTR(A$,\"Р\")", 13, U'\u0420'},
    {6, 2, TField::Given, "А=81", 1, U'\u0410'},
    {9, 2, TField::Given, "А$=\"C++\"", 1, U'\u0410'},
};

TEST(LessonCatalogTest, LookAlikeLettersStandWhereTheLearnerSeesThem) {
    for (const TLookAlike& place : LookAlikes) {
        SCOPED_TRACE(place.Text);
        const std::string& text = FieldText(LessonByNumber(place.Lesson).Tasks[place.Task - 1], place.Field);
        EXPECT_EQ(text, place.Text);
        // Positions count characters, whereas a Cyrillic letter takes two bytes in UTF-8, so the
        // text is decoded first.
        const std::u32string chars = DecodeUtf8(text);
        ASSERT_GE(chars.size(), std::size_t(place.Position));
        EXPECT_EQ(chars[place.Position - 1], place.Letter);
    }
}

bool IsCyrillic(char32_t ch) { return ch >= U'\u0400' && ch <= U'\u04FF'; }
bool IsLatin(char32_t ch) { return (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z'); }

// BASIC is written in Latin letters and the strings in Cyrillic ones, apart
// from the Latin strings below and the look-alike places above.
TEST(LessonCatalogTest, GivenLinesAndStatementsUseTheRightAlphabetEverywhere) {
    const std::set<std::u32string> latinStrings = {U"LEN(A$)", U"BASIC", U"IBM PC", U"Q:", U"C++"};
    for (const TLesson& lesson : LessonCatalog()) {
        for (int t = 1; t <= 3; ++t) {
            for (TField field : {TField::Given, TField::Statement}) {
                const std::u32string text = DecodeUtf8(FieldText(lesson.Tasks[t - 1], field));
                SCOPED_TRACE(EncodeUtf8(text));
                bool quoted = false;
                bool latinString = false;
                for (std::size_t i = 0; i < text.size(); ++i) {
                    if (text[i] == U'"') {
                        quoted = !quoted;
                        const std::size_t close = text.find(U'"', i + 1);
                        // At an opening quote the text up to the next quote is looked up, so the
                        // verdict holds for the whole string; at a closing quote quoted is false
                        // and latinString falls back to false.
                        latinString = quoted && close != std::u32string::npos &&
                                      latinStrings.count(text.substr(i + 1, close - i - 1)) == 1;
                        continue;
                    }
                    if (!IsCyrillic(text[i]) && !IsLatin(text[i])) continue;
                    const bool listed = std::any_of(std::begin(LookAlikes), std::end(LookAlikes), [&](const TLookAlike& p) {
                        return p.Lesson == lesson.Number && p.Task == t && p.Field == field &&
                               std::size_t(p.Position) == i + 1;
                    });
                    // In А$="МЫШЬ" the first А is wanted in Cyrillic because position 1 is listed,
                    // and the letters of МЫШЬ because they are quoted. Outside quotes an unlisted
                    // letter must be Latin, as must the one inside "C++".
                    const bool wantCyrillic = listed || (quoted && !latinString);
                    EXPECT_EQ(IsCyrillic(text[i]), wantCyrillic) << "at character " << i + 1;
                }
                // An odd number of quotes would have swapped inside and outside for the letters
                // after it.
                EXPECT_FALSE(quoted) << "unbalanced double quotes";
            }
        }
    }
}

TEST(LessonCatalogTest, KeysSurviveTrimming) {
    for (const TLesson& lesson : LessonCatalog()) {
        for (const TLessonTask& task : lesson.Tasks) {
            SCOPED_TRACE(task.AnswerKey);
            ASSERT_FALSE(task.AnswerKey.empty());
            // Answers lose codes up to 0x20 at both ends, so a key starting or ending in one could
            // not be matched. The cast matters where char is signed: bytes from 0x80 up would
            // compare as negative.
            EXPECT_GT(static_cast<unsigned char>(task.AnswerKey.front()), 0x20);
            EXPECT_GT(static_cast<unsigned char>(task.AnswerKey.back()), 0x20);
        }
    }
}

}  // namespace
}  // namespace lintaro
