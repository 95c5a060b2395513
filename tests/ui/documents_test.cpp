/*
 * Checks the formatted texts of the introduction, the lesson descriptions and the code table, both
 * as parsed documents and as the lines a label shows. Each test takes a document from a label,
 * uses Paragraphs to settle the paragraph count, and then compares text and format. The size
 * assertions stand before the indexed accesses, because a short document would otherwise be read
 * past its end. Expected lesson texts come from the Descriptions table, and the expected code
 * table is computed by CodeTableEntry.
 */
#include <QStringList>

#include "core/lesson_catalog.h"
#include "rtf/document.h"
#include "ui/lesson_form.h"
#include "ui/lesson_windows.h"
#include "ui/unit1.h"
#include "ui/unit9.h"
#include "ui_fixture.h"

namespace lintaro::ui::test {
namespace {

using rtf::TAlignment;
using rtf::TDocument;
using rtf::TFormat;
using rtf::TParagraph;
using rtf::TRgb;

class DocumentsTest : public LintaroTest {};

std::string Blanks(int count) {
    return std::string(count, ' ');
}

// The paragraphs of a document, without the empty one that may follow its last paragraph mark.
std::vector<TParagraph> Paragraphs(const TDocument& document, std::size_t expected) {
    std::vector<TParagraph> paragraphs = document.Paragraphs;
    // Drops the last paragraph only if it is the single surplus one and has no runs. With 4
    // expected, 5 paragraphs ending in an empty one become 4, while 6 paragraphs or a fifth with
    // text come back unchanged and fail the caller's size check.
    if (paragraphs.size() == expected + 1 && paragraphs.back().Runs.empty()) paragraphs.pop_back();
    return paragraphs;
}

// Joins the runs that pick accepts, in document order. Comparing the result with a literal pins
// down which characters carry a format without depending on how the text is split into runs.
std::string TextOfRuns(const TParagraph& paragraph, const std::function<bool(const TFormat&)>& pick) {
    std::string text;
    for (const auto& run : paragraph.Runs)
        if (pick(run.Format)) text += run.Text;
    return text;
}

// Accepts the plain name, or the Cyr name together with its underlying face and charset. A format
// without a font is no match, since the pointer is tested first.
bool IsTimesNewRoman(const TFormat& f) {
    return f.Font && (f.Font->Name == "Times New Roman" || (f.Font->Name == "Times New Roman Cyr" &&
                                                             f.Font->UnderlyingName == "Times New Roman" &&
                                                             f.Font->Charset == 204));
}

TEST_F(DocumentsTest, TheIntroductionKeepsEveryParagraphFaceAndBlank) {
    // The fifth, empty paragraph after the last mark is kept only where the reader keeps one.
    const TDocument& document = Form1->RTFLabel1->Document();
    ASSERT_EQ(Paragraphs(document, 4).size(), 4u);
    const TRgb blue{0, 0, 255}, teal{0, 128, 192};
    const rtf::TFontRef timesNewRomanCyr =
        rtf::MakeFont({.Name = "Times New Roman Cyr", .Charset = 204, .UnderlyingName = "Times New Roman"});
    auto timesCyr = [&](int halfPoints, bool emphasised, TRgb color) {
        return TFormat{.Font = timesNewRomanCyr,
                       .SizeHalfPoints = halfPoints,
                       .Bold = emphasised,
                       .Underline = emphasised,
                       .Color = color};
    };
    // Refers to the raw list, not the trimmed copy, so the last loop also covers a fifth paragraph
    // if there is one. The assertion above guarantees indexes 0 to 3.
    const auto& p = document.Paragraphs;

    EXPECT_EQ(p[0].Alignment, TAlignment::Center);
    ASSERT_EQ(p[0].Runs.size(), 1u);
    EXPECT_EQ(p[0].Runs[0].Text, "ФУНКЦИИ  ОБРАБОТКИ  СИМВОЛЬНЫХ ПЕРЕМЕННЫХ");
    EXPECT_EQ(p[0].Runs[0].Format, timesCyr(32, true, blue));
    for (int i : {1, 2}) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(p[i].Alignment, TAlignment::Center);
        EXPECT_TRUE(p[i].Runs.empty());
        EXPECT_EQ(p[i].MarkFormat, timesCyr(18, true, blue));
    }
    EXPECT_EQ(p[3].Alignment, TAlignment::Left);
    ASSERT_EQ(p[3].Runs.size(), 2u);
    EXPECT_EQ(p[3].Runs[0].Text, Blanks(4));
    EXPECT_EQ(p[3].Runs[0].Format, timesCyr(24, false, teal));
    EXPECT_EQ(p[3].Runs[1].Text, Blanks(2) + "Для переменных символьного типа существует набор функций," + Blanks(5) +
                                     "аналогичных" + Blanks(4) + "функциям" + Blanks(6) + "для" + Blanks(5) +
                                     "обработки" + Blanks(2) + "числовых" + Blanks(2) +
                                     "данных. Это следующие функции:");
    EXPECT_EQ(p[3].Runs[1].Format, timesCyr(28, false, teal));
    for (std::size_t i = 3; i < p.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(p[i].MarkFormat.Font->Name, "Arial");
        EXPECT_EQ(p[i].MarkFormat.SizeHalfPoints, 28);
        EXPECT_EQ(p[i].MarkFormat.Color, blue);
        EXPECT_EQ(p[i].Alignment, TAlignment::Left);
    }

    const QStringList lines = Form1->RTFLabel1->VisibleLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.join("").contains(QStringLiteral("Это следующие функции:"))) << "nothing of it is cut";
}

struct Description {
    int Lesson;
    int LeadingBlanks;
    std::string Bold, Regular, Example1, Example2, Variable, Value;
};

// Must stay above Descriptions: both are built at program start in the order of their definition,
// and the row for lesson 6 uses this string.
const std::string RangeNote = Blanks(19) + "( 0≤код≤255.)";

// The values follow from the examples. МОЙ КОМПЬЮТЕР has 3 + 1 + 9 = 13 characters, and INSTR
// starting at position 3 skips the МА at 1 and finds the one at 5.
const Description Descriptions[] = {
    {1, 0, "LEN(строка)", "-возвращает количество символов в строке.", "A$=\"МОЙ КОМПЬЮТЕР\"", "B=LEN(A$)", "B", "13"},
    {2, 0, "LEFT$(строка, количество)", "-копирует из строки слева заданное количество символов.",
     "A$=\"ПРОГРАММА\"", "B$=LEFT$(A$,4)", "B$", "\"ПРОГ\""},
    {3, 0, "RIGHT$(строка, количество)", "-копирует из строки справа заданное количество символов.",
     "A$=\"АЛГОРИТМ\"", "B$=RIGHT$(A$,4)", "B$", "\"РИТМ\""},
    {4, 5, "МID$(строка, позиция, количество)", "-копирует из строки с заданной позиции заданное количество символов.",
     "A$=\"МОНИТОР\"", "B$=MID$(A$,2,3)", "B$", "\"ОНИ\""},
    {5, 3, "INSTR(позиция, строка1, строка2)",
     "-определяет номер позиции первого вхождения строки2 в строку1, начав поиск с заданной позиции.",
     "A$=\"МАТЕМАТИКА - ОСНОВА ИНФОРМАТИКИ\"", "B=INSTR(3,A$,\"МА\")", "B", "5"},
    {6, 2, "CHR$(код)", "-возвращает символ с соответствующим кодом" + RangeNote, "A=65", "B$=CHR$(A)", "B$", "\"A\""},
    {7, 14, "ASC(строка)", "-возвращает код первого символа строки.", "A$=\"CD-ROM\"", "B=ASC(A$)", "B", "67"},
    {8, 5, "STR$(число)", "-превращает число в строку символов оставляя место для знака.", "A=12.3", "B$=STR$(A)",
     "B$", "\" 12.3\""},
    {9, 5, "VAL(строка)", "-превращает строку в число до тех пор пока это возможно.", "A$=\"3.5 ДЮЙМА\"",
     "B=VAL(A$)", "B", "3. 5"},
};

TEST_F(DocumentsTest, EachLessonWindowShowsItsDescriptionExactly) {
    const TRgb blue{0, 0, 255}, black{0, 0, 0}, pink{255, 0, 128}, plum{64, 0, 64}, teal{0, 128, 192};
    for (const Description& d : Descriptions) {
        SCOPED_TRACE(LessonByNumber(d.Lesson).FunctionName);
        // The lesson 7 description has an empty paragraph after the definition, so its examples
        // and result sit one index later: the first example is p[2] instead of p[1].
        const bool asc = d.Lesson == 7;
        const std::vector<TParagraph> p = Paragraphs(LessonWindow(d.Lesson)->RTFLabel1->Document(), asc ? 5 : 4);
        ASSERT_EQ(p.size(), asc ? 5u : 4u);
        const TParagraph& definition = p[0];
        const TParagraph& example1 = p[asc ? 2 : 1];
        const TParagraph& example2 = p[asc ? 3 : 2];
        const TParagraph& result = p[asc ? 4 : 3];

        EXPECT_EQ(definition.Alignment, asc ? TAlignment::Left : TAlignment::Center);
        EXPECT_EQ(definition.Text(), Blanks(d.LeadingBlanks) + d.Bold + d.Regular);
        // In lesson 6 one blank of the regular part is bold as well, so the bold text is one
        // character longer than the leading blanks plus Bold.
        const std::string boldInNote = d.Lesson == 6 ? " " : "";
        EXPECT_EQ(TextOfRuns(definition, [](auto& f) { return f.Bold; }), Blanks(d.LeadingBlanks) + d.Bold + boldInNote);
        for (const auto& run : definition.Runs) EXPECT_EQ(run.Format.Color, blue) << run.Text;
        if (asc) {
            EXPECT_EQ(p[1].Text(), "");
        }

        EXPECT_EQ(example1.Text(), "Пример:" + Blanks(4) + d.Example1);
        EXPECT_EQ(TextOfRuns(example1, [&](auto& f) { return f.Color == teal; }), "Пример:");
        EXPECT_EQ(example2.Text(), Blanks(20) + d.Example2);
        // The result line is checked in slices by colour. For lesson 1 the black part ends in
        // "получает значение", the pink part is two blanks and 13, and the plum part is a blank
        // and a full stop. Bold covers just one of the two blanks, the value and the ending, so
        // the pink text changes weight inside.
        const std::string lead = Blanks(20) + "Переменная " + d.Variable + " получает значение";
        EXPECT_EQ(result.Text(), lead + "  " + d.Value + " .");
        EXPECT_EQ(TextOfRuns(result, [&](auto& f) { return f.Color == black; }), lead);
        EXPECT_EQ(TextOfRuns(result, [&](auto& f) { return f.Color == pink; }), "  " + d.Value);
        EXPECT_EQ(TextOfRuns(result, [&](auto& f) { return f.Color == plum; }), " .");
        EXPECT_EQ(TextOfRuns(result, [](auto& f) { return f.Bold; }), " " + d.Value + " .");
        for (const TParagraph* par : {&example1, &example2, &result})
            for (const auto& run : par->Runs) {
                EXPECT_EQ(run.Format.SizeHalfPoints, 20) << run.Text;
                EXPECT_TRUE(IsTimesNewRoman(run.Format)) << run.Text;
                EXPECT_FALSE(run.Format.Italic || run.Format.Underline) << run.Text;
            }

        // Only the last 12 characters are looked for, in lesson 1 "ачение  13 .", so the check
        // concerns the very end of the description.
        const QString lastLine = QString::fromStdString(result.Text()).trimmed();
        EXPECT_TRUE(LessonWindow(d.Lesson)->RTFLabel1->VisibleLines().join("").contains(lastLine.right(12)))
            << "the result line shows inside the frame";
    }
}

// Columns 0 and 1 start at A, columns 2 and 3 at N; even columns hold the letter and odd ones its
// decimal code. In row 2, column 2 gives P and column 3 gives 78 + 2 = 80.
std::string CodeTableEntry(int column, int row) {
    const int code = (column < 2 ? 'A' : 'N') + row;
    return column % 2 == 0 ? std::string(1, char(code)) : std::to_string(code);
}

TEST_F(DocumentsTest, TheCodeTableListsAToZBesideTheirCodesInThirteenRows) {
    platform::TRTFLabel* columns[] = {Form9->RTFLabel2, Form9->RTFLabel3, Form9->RTFLabel4, Form9->RTFLabel5};
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(columns[column]->objectName().toStdString());
        const std::vector<TParagraph> rows = Paragraphs(columns[column]->Document(), 13);
        ASSERT_EQ(rows.size(), 13u);
        const QStringList shown = columns[column]->VisibleLines();
        ASSERT_GE(shown.size(), 13);
        for (int row = 0; row < 13; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(rows[row].Alignment, TAlignment::Left);
            ASSERT_EQ(rows[row].Runs.size(), 1u);
            EXPECT_EQ(rows[row].Runs[0].Text, CodeTableEntry(column, row));
            const TFormat& f = rows[row].Runs[0].Format;
            EXPECT_EQ(f.Font->Name, "Arial");
            EXPECT_EQ(f.SizeHalfPoints, 16);
            EXPECT_TRUE(f.Bold);
            EXPECT_FALSE(f.Italic || f.Underline);
            // No colour at all is expected here; an explicit black would fail.
            EXPECT_EQ(f.Color, std::nullopt) << "the automatic text colour";
            EXPECT_EQ(shown[row].toStdString(), CodeTableEntry(column, row));
        }
    }
    // Ties the helper to written-out rows, since the loop above takes its expected values from it.
    // 13 rows from A end at M, code 77, and 13 from N end at Z, code 90.
    EXPECT_EQ(CodeTableEntry(0, 0) + CodeTableEntry(1, 0) + CodeTableEntry(2, 0) + CodeTableEntry(3, 0), "A65N78");
    EXPECT_EQ(CodeTableEntry(0, 12) + CodeTableEntry(1, 12) + CodeTableEntry(2, 12) + CodeTableEntry(3, 12), "M77Z90");
}

TEST_F(DocumentsTest, TheCodeTableTitleShowsAloneCentred) {
    const std::vector<TParagraph> p = Paragraphs(Form9->RTFLabel1->Document(), 2);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].Alignment, TAlignment::Center);
    ASSERT_EQ(p[0].Runs.size(), 1u);
    EXPECT_EQ(p[0].Runs[0].Text, "Коды символов");
    const TFormat& f = p[0].Runs[0].Format;
    EXPECT_EQ(f.Font->Name, "Arial");
    EXPECT_EQ(f.SizeHalfPoints, 20);
    EXPECT_TRUE(f.Bold && f.Italic && !f.Underline);
    EXPECT_EQ(f.Color, (TRgb{0, 128, 64}));
    EXPECT_EQ(p[1].Alignment, TAlignment::Left);
    EXPECT_TRUE(p[1].Runs.empty());
    EXPECT_EQ(p[1].MarkFormat.SizeHalfPoints, 16);
    EXPECT_FALSE(p[1].MarkFormat.Bold);
    // Empty lines are dropped, as the second paragraph may show one, so the title must be the sole
    // line left.
    QStringList shown = Form9->RTFLabel1->VisibleLines();
    shown.removeAll(QString());
    EXPECT_EQ(shown, QStringList{QStringLiteral("Коды символов")});
}

}  // namespace
}  // namespace lintaro::ui::test
