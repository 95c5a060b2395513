/*
 * Checks what a screen reader is told about the controls of a form, by asking Qt's accessibility
 * interfaces directly. Most tests build controls on the fixture's form, fetch the interface with
 * queryAccessibleInterface and compare its role, name, state and text with what was put in or
 * drawn. Shared helpers do the broad checks: one asks about text at offsets in and around it, one
 * matches character boxes with points on the screen, and one builds the two-column grid. Tests of
 * drawn positions or focus must show the form first, and those of focus also wait for the window
 * to become active. The text division is also tested alone, with no control.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <optional>
#include <vector>

#include "platform/accessibility/text_boundaries.h"
#include "platform/controls/controls.h"
#include "platform/controls/rtf_label.h"
#include "platform/controls/text_grid.h"
#include "platform/forms/form.h"
#include "support/print_to.h"

namespace lintaro::platform {

// GoogleTest finds it by argument-dependent lookup.
void PrintTo(const TGridCell& cell, std::ostream* out) { *out << "row " << cell.Row << ", column " << cell.Column; }

namespace {

// The offscreen platform has no accessibility bridge, so no event reaches a
// handler here: the screen-reader walk hears the announcements on a real bus.
class AccessibilityTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so no control, focus or caption carries
    // over from one to the next. The form starts unshown; a test that needs it on the screen calls
    // Show itself.
    TForm Form{QStringLiteral("Form1")};
};

// Gives a marker text when there is no text interface, so the caller's comparison fails with a
// readable message instead of the test crashing on a null pointer.
QString WholeText(QAccessibleInterface* iface) {
    QAccessibleTextInterface* text = iface->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("(no text interface)");
}

// The final \par adds no line break to the expected text, while the two in a row before 65 leave
// an empty line.
TEST_F(AccessibilityTest, RichTextLabelReadsAsItsParagraphsOneLineEachWithBlanksKept) {
    auto* label = new TRTFLabel(Form.ClientArea(), QStringLiteral("RTFLabel2"), {0, 0, 60, 17});
    // The first space after a control word only ends that word, so the three spaces after \par
    // leave two in the text, and the one before 65 leaves none.
    label->SetRichText(R"({\rtf1\ansi {\fonttbl{\f0 Arial;}}\f0\fs16 A\par   B  C\par\par 65\par})");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("A\n  B  C\n\n65"));
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_TRUE(iface->state().multiLine);
    EXPECT_EQ(WholeText(iface), QStringLiteral("A\n  B  C\n\n65"));

    // A row of the code table is read line by line.
    const struct {
        // Offsets count into "A\n  B  C\n\n65": 0 is the A, 3 is the second blank before B, and 11
        // is the 5. Two of the three lie inside their line, so the answer has to reach back to the
        // line's start.
        int Offset;
        const char* Line;
    } lines[] = {{0, "A"}, {3, "  B  C"}, {11, "65"}};
    for (const auto& row : lines) {
        SCOPED_TRACE(row.Offset);
        int start = -1, end = -1;
        const QString line = iface->textInterface()->textAtOffset(row.Offset, QAccessible::LineBoundary, &start, &end);
        // A line comes with the break that ends it, and the last line has none. At most one
        // character is cut, so blanks at the start of a line still count in the comparison.
        EXPECT_EQ(line.chopped(line.endsWith(u'\n') ? 1 : 0), QString::fromUtf8(row.Line));
    }
}

constexpr QAccessible::TextBoundaryType EveryBoundary[] = {
    QAccessible::CharBoundary, QAccessible::WordBoundary,      QAccessible::SentenceBoundary,
    QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary};

// Every question at every offset, in and around the text: each answer is a
// stretch of the text itself, the stretch at an offset holds it, and the
// stretches after one another from the start give back the whole text.
void ExpectEveryQuestionAnswered(QAccessibleTextInterface* text, const QString& content) {
    // The checks below index into content, so they mean something only if the interface holds the
    // same text. A failure here leaves this helper but not the test that called it.
    ASSERT_EQ(text->text(0, text->characterCount()), content);
    const int length = int(content.size());
    for (QAccessible::TextBoundaryType type : EveryBoundary) {
        SCOPED_TRACE(testing::Message() << "boundary " << int(type));
        // Goes one step past both ends: for "a, b.", of length 5, the offsets are -1 to 6. The end
        // itself, 5, is a place where a cursor can stand, though no character is there.
        for (int offset = -1; offset <= length + 1; ++offset) {
            SCOPED_TRACE(testing::Message() << "offset " << offset);
            int start = -2, end = -2;
            // The three questions have the same signature, so one loop can call them through a
            // member pointer and hold their answers to the same rules.
            for (const auto& ask : {&QAccessibleTextInterface::textBeforeOffset,
                                    &QAccessibleTextInterface::textAtOffset,
                                    &QAccessibleTextInterface::textAfterOffset}) {
                const QString piece = (text->*ask)(offset, type, &start, &end);
                // A negative start means there is no such stretch. Then the end must be the same
                // negative number and the text empty, so that a caller can't take half an answer
                // for a real one.
                if (start < 0) {
                    EXPECT_EQ(end, start);
                    EXPECT_TRUE(piece.isEmpty());
                    continue;
                }
                // Start is inclusive and end exclusive, so an empty stretch has both equal, and
                // the returned text must be exactly the characters between them.
                EXPECT_LE(start, end);
                EXPECT_LE(end, length);
                EXPECT_EQ(piece, content.mid(start, end - start));
            }
            // Asked again because start and end now hold the answer of the last question in the
            // loop, the one about the text after the offset.
            text->textAtOffset(offset, type, &start, &end);
            // Only offsets that have a character are held to this. At the end of the text, a
            // stretch may stop at the offset and not hold it: the word at offset 4 of "\"ВИ\"" is
            // 1 to 4.
            if (offset >= 0 && offset < length) {
                EXPECT_TRUE(start <= offset && offset < end) << start << ", " << end;
            }
        }
        QString joined;
        int start = 0, end = 0;
        // Steps from each stretch to the next by asking what follows its start. By words, "a, b."
        // gives "a, " from 0 to 3, then "b." from 3 to 5, then nothing, which ends the walk. A gap
        // or an overlap between neighbours would show in the joined text. Empty content stops at
        // once, with nothing joined.
        for (QString piece = text->textAtOffset(0, type, &start, &end); start >= 0 && end > start;
             piece = text->textAfterOffset(start, type, &start, &end))
            joined += piece;
        EXPECT_EQ(joined, content);
    }
}

// Where Qt 6.4's own code never returned: a word asked for at offset 0 of a
// text that starts with neither a letter nor a digit.
const char* const Contents[] = {"\"ВИ\"", "\"", "   abc", "a, b.", "", "ИНФОРМАТИКА", "ab\n  cd\n\nef"};

TEST_F(AccessibilityTest, AnswerBoxAnswersEveryTextQuestionForAnyContent) {
    // One box takes the contents in turn, so its interface must also follow a change of text and
    // not keep what it read before.
    auto* edit = new TEdit(Form.ClientArea(), QStringLiteral("Edit1"), {0, 0, 120, 21}, TFont{});
    for (const char* content : Contents) {
        SCOPED_TRACE(content);
        if (QString::fromUtf8(content).contains(u'\n')) continue;  // one line only
        edit->setText(QString::fromUtf8(content));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::EditableText);
        ASSERT_NE(iface->editableTextInterface(), nullptr) << "Qt's own editing stays";
        ExpectEveryQuestionAnswered(iface->textInterface(), edit->text());
    }
}

TEST_F(AccessibilityTest, ReadOnlyTextsAnswerEveryTextQuestionForAnyContent) {
    auto* label = new TRTFLabel(Form.ClientArea(), QStringLiteral("RTFLabel1"), {0, 0, 200, 100});
    auto* cell = new TStaticText(Form.ClientArea(), QStringLiteral("StaticText1"), {0, 120, 100, 25}, TFont{});
    for (const char* content : Contents) {
        SCOPED_TRACE(content);
        std::string rtf = R"({\rtf1\ansi {\fonttbl{\f0 Arial;}}\f0\fs16 )";
        for (QChar c : QString::fromUtf8(content))
            rtf += c == u'\n' ? std::string("\\par ")
                   : c.unicode() < 128 ? std::string(1, char(c.unicode()))
                                       : "\\u" + std::to_string(c.unicode()) + "?";
        label->SetRichText(rtf + "}");
        ExpectEveryQuestionAnswered(QAccessible::queryAccessibleInterface(label)->textInterface(),
                                    QString::fromUtf8(content));
        // The label has already been checked with this content; only the caption control is left
        // out when there is a line break.
        if (QString::fromUtf8(content).contains(u'\n')) continue;
        cell->SetCaption(QString::fromUtf8(content));
        ExpectEveryQuestionAnswered(QAccessible::queryAccessibleInterface(cell)->textInterface(),
                                    QString::fromUtf8(content));
    }
}

// Flat review reads a text where its characters are: each drawn character has
// a box on the screen inside its control, and the point in that box names it.
void ExpectCharactersWhereDrawn(QWidget* widget, int drawnCount) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(widget)->textInterface();
    // Character boxes are in screen coordinates, so the control's own rectangle is moved there
    // before the two are compared.
    const QRect onScreen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    for (int offset = 0; offset < drawnCount; ++offset) {
        SCOPED_TRACE(offset);
        const QRect box = text->characterRect(offset);
        // Stops at an empty box, since its centre would be no point to look a character up by.
        ASSERT_FALSE(box.isEmpty());
        EXPECT_TRUE(onScreen.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        EXPECT_EQ(text->offsetAtPoint(box.center()), offset);
        // Left edges may not go back from one character to the next. That holds only within one
        // drawn line, so drawnCount must not reach into a second one, which would start again at
        // the left.
        if (offset > 0) {
            EXPECT_GE(box.left(), text->characterRect(offset - 1).left());
        }
    }
}

TEST_F(AccessibilityTest, GradeCellsAndDocumentsReportWhereTheirCharactersAreDrawn) {
    Form.SetClientSize(300, 200);
    auto* cell = new TStaticText(Form.ClientArea(), QStringLiteral("StaticText10"), {40, 150, 40, 25}, TFont{});
    cell->SetCaption(QStringLiteral("3,5"));
    auto* label = new TRTFLabel(Form.ClientArea(), QStringLiteral("RTFLabel1"), {10, 10, 120, 60});
    label->SetRichText(R"({\rtf1\ansi {\fonttbl{\f0 Arial;}}\f0\fs16 one two three four five six seven\par end})");
    Form.Show();
    ExpectCharactersWhereDrawn(cell, 3);
    // Ten characters, "one two th", keep the check within the label's first drawn line; the
    // paragraph wraps further on.
    ExpectCharactersWhereDrawn(label, 10);

    // Lines are read as drawn: the first paragraph wraps.
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(label)->textInterface();
    const QStringList drawn = label->VisibleLines();
    // At least two lines from the wrapped paragraph and one for "end". With fewer, nothing would
    // have wrapped and the comparison below would prove little.
    ASSERT_GE(drawn.size(), 3);
    int start = 0, end = 0;
    QStringList read;
    // Ends only on a negative start, so an empty line in the middle would not cut the reading
    // short.
    for (QString line = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end); start >= 0;
         line = text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end))
        read.append(line.chopped(line.endsWith(u'\n') ? 1 : 0));
    EXPECT_EQ(read, drawn);
    // The plain text has a break only between the paragraphs, not where the first one wraps, so
    // this finds the break before "end".
    EXPECT_TRUE(text->characterRect(int(label->PlainText().indexOf(u'\n'))).isEmpty()) << "a line break is not drawn";
}

// A grid of letters and their codes, three rows, on the shown form.
TTextGrid* LettersAndCodes(TForm& form) {
    // Shows the form before returning, so callers can ask at once for positions and focus. Each
    // column's text has three paragraphs, the last without a closing \par, and these become the
    // three rows. Both columns have the same top, 4, and the same font size, which keeps the lines
    // of a row level.
    form.SetClientSize(200, 100);
    auto* grid = new TTextGrid(form.ClientArea(), QStringLiteral("Table"), {0, 0, 200, 100});
    const std::string letters = R"({\rtf1\ansi {\fonttbl{\f0 Arial;}}\f0\fs16 A\par B\par C})";
    const std::string codes = R"({\rtf1\ansi {\fonttbl{\f0 Arial;}}\f0\fs16 65\par 66\par 67})";
    grid->AddColumn(QStringLiteral("Letters"), {8, 4, 20, 60}, letters, QStringLiteral("Буква"));
    grid->AddColumn(QStringLiteral("Codes"), {40, 4, 30, 60}, codes, QStringLiteral("Код"));
    form.Show();
    return grid;
}

TEST_F(AccessibilityTest, TextGridIsATableOfTheColumnsLinesWhereTheyAreDrawn) {
    TTextGrid* grid = LettersAndCodes(Form);
    TRTFLabel* left = grid->Columns()[0];

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 2);
    ASSERT_EQ(iface->childCount(), 6) << "the cells, not the columns";
    QStringList rowByRow;
    // Children run row by row, so with two columns a cell's index is row * 2 + column. The B, at
    // row 1 and column 0, is therefore child 2, as checked below.
    for (int index = 0; index < iface->childCount(); ++index) rowByRow.append(iface->child(index)->text(QAccessible::Name));
    EXPECT_EQ(rowByRow, QStringList({"A", "65", "B", "66", "C", "67"}));

    QAccessibleInterface* b = table->cellAt(1, 0);
    EXPECT_EQ(b->role(), QAccessible::Cell);
    EXPECT_EQ(b->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(b->parent(), iface);
    EXPECT_EQ(iface->indexOfChild(b), 2);
    const QRect box = b->textInterface()->characterRect(0);
    // In its column's text, "A\nB\nC", the B is character 2, while in its own cell it is character
    // 0. Both must lead to the same box once the column's is moved to screen coordinates.
    EXPECT_EQ(box, left->CharacterRect(2).translated(left->mapToGlobal(QPoint(0, 0))));
    EXPECT_EQ(iface->childAt(box.center().x(), box.center().y()), b);
    EXPECT_EQ(table->cellAt(1, 1)->rect().top(), b->rect().top()) << "a row's cells stand on one line";
    ExpectEveryQuestionAnswered(b->textInterface(), QStringLiteral("B"));
}

// A reader says a cell's header when the column changes, and tells a new
// column by a header that is another object.
TEST_F(AccessibilityTest, TextGridCellsStandUnderTheirColumnsHeaderWhichIsNotDrawn) {
    TTextGrid* grid = LettersAndCodes(Form);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface* table = iface->tableInterface();
    const QString headers[] = {QStringLiteral("Буква"), QStringLiteral("Код")};
    // Keeps the first header object met in each column, so that later rows are compared by pointer
    // and not just by name. Equal names on separate objects would not be enough.
    QAccessibleInterface* first[2] = {};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            QAccessibleTableCellInterface* cell = table->cellAt(row, column)->tableCellInterface();
            EXPECT_EQ(cell->rowIndex(), row);
            EXPECT_EQ(cell->columnIndex(), column);
            const QList<QAccessibleInterface*> header = cell->columnHeaderCells();
            ASSERT_EQ(header.size(), 1);
            EXPECT_EQ(header[0]->role(), QAccessible::ColumnHeader);
            EXPECT_EQ(header[0]->text(QAccessible::Name), headers[column]);
            // The link goes one way: a header names the table as its parent, but the table does
            // not list it among its children, so the count stays at six cells.
            EXPECT_EQ(header[0]->parent(), iface);
            EXPECT_EQ(iface->indexOfChild(header[0]), -1) << "flat review reads only what is drawn";
            EXPECT_TRUE(header[0]->rect().isEmpty());
            if (!first[column]) first[column] = header[0];
            EXPECT_EQ(header[0], first[column]) << "one header for the whole column";
            EXPECT_EQ(table->columnDescription(column), headers[column]);
        }
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(iface->childCount(), 6);
}

// The keys a table's cursor takes move the focus from cell to cell for a
// screen reader (the screen-reader walk hears the focus events that say so);
// the grid keeps Qt's focus, and the screen stays as it was.
TEST_F(AccessibilityTest, TextGridKeysMoveTheFocusedCellAndDrawNothing) {
    TTextGrid* grid = LettersAndCodes(Form);
    Form.activateWindow();
    // Activation and focus arrive through the event loop, so both are waited for. Without them the
    // key presses below might not reach the grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->hasFocus(); }));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface* table = iface->tableInterface();
    // Taken once the grid has the focus, so that whatever focus itself may draw is in both
    // pictures and only the effect of the keys is compared.
    const QImage before = Form.grab().toImage();

    // The steps build on each other: each starts from the cell where the one before ended, so
    // adding or moving a row changes what the later ones should expect. End and Page Down go to
    // the last row and Home and Page Up to the first, all within the same column.
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Row, Column;  // the focused cell after the key; -1 for none
    } steps[] = {
        {Qt::Key_Escape, Qt::NoModifier, -1, -1},  // no key of a table: no cell yet
        {Qt::Key_Up, Qt::NoModifier, 0, 0},        // the first key lands on the first cell
        {Qt::Key_Up, Qt::NoModifier, 0, 0},        // at the edge nothing moves
        {Qt::Key_Down, Qt::NoModifier, 1, 0},
        {Qt::Key_Right, Qt::NoModifier, 1, 1},
        {Qt::Key_Right, Qt::NoModifier, 1, 1},
        {Qt::Key_End, Qt::NoModifier, 2, 1},
        {Qt::Key_Down, Qt::NoModifier, 2, 1},
        {Qt::Key_Home, Qt::NoModifier, 0, 1},
        {Qt::Key_Left, Qt::NoModifier, 0, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 2, 0},
        {Qt::Key_Up, Qt::KeypadModifier, 1, 0},
        {Qt::Key_Down, Qt::ControlModifier, 1, 0},  // not a table's key
        {Qt::Key_PageUp, Qt::NoModifier, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << QKeySequence(step.Key | step.Modifiers).toString().toStdString()
                                        << " to " << step.Row << ", " << step.Column);
        // The key goes to the window, not straight to the grid, so Qt passes it to whichever
        // control has the focus, as with a real keyboard.
        QTest::keyClick(Form.windowHandle(), step.Key, step.Modifiers);
        const std::optional<TGridCell> now =
            step.Row < 0 ? std::nullopt : std::optional(TGridCell{.Row = step.Row, .Column = step.Column});
        EXPECT_EQ(grid->CurrentCell(), now);
        // Collects all focused cells instead of asking only the expected one, so a cell that kept
        // the state after the cursor left it would be found too.
        std::vector<QAccessibleInterface*> focused;
        for (int index = 0; index < iface->childCount(); ++index)
            if (iface->child(index)->state().focused) focused.push_back(iface->child(index));
        const std::vector<QAccessibleInterface*> expected =
            now ? std::vector{table->cellAt(now->Row, now->Column)} : std::vector<QAccessibleInterface*>{};
        EXPECT_EQ(focused, expected);
        EXPECT_EQ(QApplication::focusWidget(), grid);
    }

    EXPECT_TRUE(table->cellAt(0, 0)->state().focusable);
    EXPECT_EQ(Form.grab().toImage(), before) << "the screen shows nothing of the focused cell";
    // The last key left the cursor on the first cell, so the empty result after showing again
    // comes from hiding and showing and not from a grid that never had a cell.
    Form.hide();
    Form.Show();
    EXPECT_EQ(grid->CurrentCell(), std::nullopt) << "shown again, the grid starts from no cell";
}

// The pieces a screen reader speaks when it moves by word or by line.
TEST(TextBoundaries, WordsRunFromALetterOrDigitToTheNextWordAndLinesAreTheDrawnOnes) {
    // Start and End count UTF-16 units, End exclusive, so "\"ВИ\"" has length 4. Its opening quote
    // is a stretch of its own, 0 to 1, and the word runs from В through the closing quote, 1 to 4.
    // At offset 4, the very end, the word is still the last one, but the character is empty.
    const struct {
        const char* Text;
        int Offset;
        QAccessible::TextBoundaryType Type;
        const char* At;
        int Start, End;
        const char* After;
    } cases[] = {
        {"\"ВИ\"", 0, QAccessible::WordBoundary, "\"", 0, 1, "ВИ\""},
        {"\"ВИ\"", 2, QAccessible::WordBoundary, "ВИ\"", 1, 4, ""},
        {"\"ВИ\"", 4, QAccessible::WordBoundary, "ВИ\"", 1, 4, ""},
        {"\"ВИ\"", 4, QAccessible::CharBoundary, "", 4, 4, ""},
        {"   abc", 1, QAccessible::WordBoundary, "   ", 0, 3, "abc"},
        {"a, b.", 0, QAccessible::WordBoundary, "a, ", 0, 3, "b."},
        {"a, b.", 2, QAccessible::CharBoundary, " ", 2, 3, "b"},
        {"", 0, QAccessible::WordBoundary, "", 0, 0, ""},
        {"ab\ncd", 1, QAccessible::LineBoundary, "ab\n", 0, 3, "cd"},
        {"ab\ncd", 4, QAccessible::ParagraphBoundary, "cd", 3, 5, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.Text << " at " << row.Offset);
        // Built from the text alone, with no drawn lines given, so a line here ends at a line
        // break.
        const TTextBoundaries boundaries(QString::fromUtf8(row.Text));
        const TTextRange at = boundaries.At(row.Offset, row.Type);
        EXPECT_EQ(at.Text, QString::fromUtf8(row.At));
        EXPECT_EQ(at.Start, row.Start);
        EXPECT_EQ(at.End, row.End);
        EXPECT_EQ(boundaries.After(row.Offset, row.Type).Text, QString::fromUtf8(row.After));
    }
    // Drawn lines divide a paragraph that wraps.
    const TTextBoundaries wrapped(QStringLiteral("one two three"), {0, 8});
    // The list {0, 8} gives the offsets where drawn lines start: "one two " is 8 characters long,
    // so "three" starts at 8 and offset 9 is its second letter. The paragraph ignores these starts
    // and stays whole.
    EXPECT_EQ(wrapped.At(9, QAccessible::LineBoundary).Text, QStringLiteral("three"));
    EXPECT_EQ(wrapped.Before(9, QAccessible::LineBoundary).Text, QStringLiteral("one two "));
    EXPECT_EQ(wrapped.At(9, QAccessible::ParagraphBoundary).Text, QStringLiteral("one two three"));
}

TEST_F(AccessibilityTest, StaticTextIsNamedByWhatItIsForAndWhatItShows) {
    auto* cell = new TStaticText(Form.ClientArea(), QStringLiteral("StaticText1"), {40, 192, 25, 25}, TFont{});
    cell->setAccessibleName(QStringLiteral("Оценка LEN( )"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(cell);
    ASSERT_NE(iface, nullptr);
    // The accessible name is already set here, yet it is not spoken until there is something to
    // show.
    EXPECT_EQ(iface->text(QAccessible::Name), QString()) << "an empty cell reads as empty";
    EXPECT_EQ(WholeText(iface), QString());

    // The interface was fetched once, before any caption, so these checks also require it to read
    // the current text each time. The name joins purpose and caption, while the value and the text
    // hold the caption alone.
    for (const QString& shown : {QStringLiteral("4"), QStringLiteral("3,5")}) {
        cell->SetCaption(shown);
        EXPECT_EQ(cell->text(), shown);
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Оценка LEN( ): ") + shown);
        EXPECT_EQ(iface->text(QAccessible::Value), shown);
        EXPECT_EQ(iface->text(QAccessible::Description), QString()) << "the grade is not spoken twice";
        EXPECT_EQ(WholeText(iface), shown);
    }
}

TEST_F(AccessibilityTest, FormIsAWindowOrADialogAndModalOnlyWhileShownModally) {
    Form.SetCaption(QStringLiteral("Функции обработки символьных переменных"));
    Form.SetClientSize(200, 100);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&Form);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Window);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Функции обработки символьных переменных"));

    TForm dialog(QStringLiteral("Form9"));
    dialog.SetCaption(QStringLiteral("Коды  символов"));
    dialog.SetBorderStyle(TBorderStyle::bsDialog);
    dialog.SetClientSize(200, 100);
    QAccessibleInterface* dialogIface = QAccessible::queryAccessibleInterface(&dialog);
    EXPECT_EQ(dialogIface->role(), QAccessible::Dialog);
    EXPECT_FALSE(dialogIface->state().modal);

    Form.Show();
    // Both start with the value that fails its check below, so the test can't pass unless the
    // timer's function has run.
    bool modalWhileShown = false, formModal = true;
    // Queued before ShowModal because that call does not return while the dialog is open. The
    // function runs from the dialog's event loop, reads both states while it is shown, and closes
    // it so that the call can return.
    QTimer::singleShot(0, &dialog, [&] {
        modalWhileShown = dialogIface->state().modal;
        formModal = iface->state().modal;
        dialog.close();
    });
    dialog.ShowModal();
    EXPECT_TRUE(modalWhileShown);
    EXPECT_FALSE(formModal) << "the window under the modal one is not modal itself";
    EXPECT_FALSE(dialogIface->state().modal);
    // Shown again after a modal run, to check that the earlier modality does not stick to the
    // dialog.
    dialog.Show();
    EXPECT_FALSE(dialogIface->state().modal) << "shown without modality";
}

// Where no control can take the focus the window itself is the focus, and a
// reader asked where the focus is speaks the window; elsewhere the control.
TEST_F(AccessibilityTest, FormIsFocusedOnlyWhileNoControlOfItHasTheFocus) {
    Form.SetClientSize(200, 100);
    auto* button = new TButton(Form.ClientArea(), QStringLiteral("Button1"), {8, 8, 75, 25}, QStringLiteral("LEN( )"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&Form);
    EXPECT_FALSE(iface->state().focused) << "hidden";
    Form.Show();
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->hasFocus(); }));
    EXPECT_FALSE(iface->state().focused) << "the button has the focus";
    // The form's only control is disabled, so Qt takes the focus from it and has nowhere else to
    // put it.
    button->setEnabled(false);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::focusWidget(); }));
    EXPECT_TRUE(iface->state().focused) << "no control can take the focus";
    button->setEnabled(true);
    // Enabling a control does not give it back the focus it lost, so the test sets it explicitly.
    button->setFocus();
    EXPECT_FALSE(iface->state().focused) << "the button has it again";
}

}  // namespace
}  // namespace lintaro::platform
