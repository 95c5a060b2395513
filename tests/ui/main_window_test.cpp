/*
 * Checks the main window against its layout: positions, texts, fonts, colours, focus order, menu
 * and accessible names. It then presses the lesson buttons to see that each opens its own window,
 * goes disabled, and has its grade put in its own cell once that window closes. The fixture builds
 * a new program for each test with all windows hidden, so tests that need focus, activation or
 * mouse input show the main window first.
 */
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "platform/startup/application.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit4.h"
#include "ui_fixture.h"

namespace lintaro::ui::test {
namespace {

using platform::TButton;

class MainWindowTest : public LintaroTest {};

// The numbers are relative to the client area, below the menu bar. The status bar closes it off at
// the bottom: 335 + 19 = 354, the client height the test expects, and its width of 492 is the full
// client width. Lesson buttons and grade cells share the rows at 192, 224 and 256.
const TPlacement MainWindowPlacements[] = {
    {"RTFLabel1", 8, 0, 476, 161},     {"Label1", 32, 168, 49, 16, true},
    {"Label2", 184, 168, 49, 16, true}, {"Label3", 344, 168, 49, 16, true},
    {"Button1", 80, 192, 75, 25},      {"Button2", 80, 224, 75, 25},
    {"Button3", 80, 256, 75, 25},      {"Button4", 232, 192, 75, 25},
    {"Button5", 232, 224, 75, 25},     {"Button6", 232, 256, 75, 25},
    {"Button7", 392, 192, 75, 25},     {"Button8", 392, 224, 75, 25},
    {"Button9", 392, 256, 75, 25},     {"StaticText1", 40, 192, 25, 25},
    {"StaticText2", 40, 224, 25, 25},  {"StaticText3", 40, 256, 25, 25},
    {"StaticText4", 200, 192, 25, 25}, {"StaticText5", 200, 224, 25, 25},
    {"StaticText6", 200, 256, 25, 25}, {"StaticText7", 360, 192, 25, 25},
    {"StaticText8", 360, 224, 25, 25}, {"StaticText9", 360, 256, 25, 25},
    {"Label4", 80, 296, 214, 24, true}, {"StaticText10", 320, 296, 57, 25},
    {"StatusBar1", 0, 335, 492, 19},
};

TEST_F(MainWindowTest, EveryControlStandsWhereTheLayoutPutsIt) {
    ShowMainWindow();
    EXPECT_EQ(Form1->ClientArea()->size(), QSize(492, 354));
    EXPECT_EQ(Form1->ClientArea()->y(), Form1->MainMenu1->height()) << "the menu bar lies above the client area";
    ExpectPlacedAsLaidOut(Form1->ClientArea(), MainWindowPlacements);
}

struct Look {
    const char* Name;
    QString Text;
    int PixelHeight;
    QColor Color;  // invalid: the scheme's window-text colour
};

TEST_F(MainWindowTest, TextsFontsAndColoursFollowTheLayout) {
    const Look looks[] = {
        {"Label1", "Оценка", 13, {}},
        {"Label3", "Оценка", 13, {}},
        {"Label4", "Средняя оценка равна  ", 19, QColor(0, 0, 0)},
        {"StaticText1", "", 16, {}},
        {"StaticText10", "", 19, QColor(128, 0, 0)},
        {"Button1", "LEN( )", 11, {}},
        {"Button2", "LEFT$( )", 11, {}},
        {"Button3", "RIGHT$( )", 11, {}},
        {"Button4", "MID$( )", 11, {}},
        {"Button5", "INSTR( )", 11, {}},
        {"Button6", "CHR$( )", 11, {}},
        {"Button7", "ASC( )", 11, {}},
        {"Button8", "STR$( )", 11, {}},
        {"Button9", "VAL( )", 11, {}},
    };
    // Read from the running application, so the expected default follows whatever colour scheme
    // the tests run under.
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.Name);
        QWidget* control = Form1->findChild<QWidget*>(look.Name);
        ASSERT_NE(control, nullptr);
        // Labels and buttons share no base class with a text() of their own, so the text is read
        // as a Qt property and one loop serves both.
        const QVariant text = control->property("text");
        EXPECT_EQ(text.toString(), look.Text);
        // Qt returns -1 here for a font sized in points, so this also requires that the size was
        // set in pixels.
        EXPECT_EQ(control->font().pixelSize(), look.PixelHeight);
        EXPECT_FALSE(control->font().bold());
        EXPECT_EQ(control->palette().color(QPalette::WindowText), look.Color.isValid() ? look.Color : windowText);
    }
}

TEST_F(MainWindowTest, OnlyTheLessonButtonsTakeFocusInButtonOrder) {
    ShowMainWindow();
    // Only direct children are looked at, which leaves out widgets that a control builds inside
    // itself. The comparison works both ways: a lesson button that refuses focus fails, and so
    // does any other control that accepts it.
    for (QWidget* control : Form1->ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(control->focusPolicy() != Qt::NoFocus, qobject_cast<TButton*>(control) != nullptr)
            << control->objectName().toStdString();
    ASSERT_EQ(QApplication::focusWidget(), Form1->Button1);
    // Each Tab goes to whichever control has the focus at that moment. Starting on Button1, n = 2
    // expects Button2 and so on to Button9; n = 10 expects the focus to wrap round to Button1.
    for (int n = 2; n <= 10; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Button%1").arg(n == 10 ? 1 : n));
    }
}

TEST_F(MainWindowTest, TheFileMenuHoldsAboutASeparatorAndExit) {
    QMenu* file = Form1->N1;
    EXPECT_EQ(file->title(), QStringLiteral("&Файл"));
    const QList<QAction*> items = file->actions();
    // An assertion that stops the test, because the lines below index the list.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("О программе..."));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("&Выход"));
    // The ampersand in a menu text sets a mnemonic, not a shortcut, so "&Выход" has an empty
    // shortcut too.
    for (QAction* item : items) EXPECT_TRUE(item->shortcut().isEmpty());
}

TEST_F(MainWindowTest, ALessonButtonShowsItsWindowDisablesItselfAndCountsTheLesson) {
    ShowMainWindow();
    OpenLesson(1);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), Form2);
    EXPECT_FALSE(Form1->Button1->isEnabled());
    // The lesson counts as opened at once, while its cell and the average stay empty until it is
    // closed.
    EXPECT_EQ(Lintaro->Board().OpenedCount(), 1);
    EXPECT_EQ(GradeCellText(1), QString());
    EXPECT_EQ(AverageText(), QString());

    CloseLesson(1);
    EXPECT_FALSE(Form1->Button1->isEnabled()) << "a lesson is taken once per run";
}

// The names are spelled out because window numbers do not follow button numbers all the way:
// Button1 to Button7 open Form2 to Form8, but Button8 opens Form10 and Button9 opens Form11.
TEST_F(MainWindowTest, EachButtonOpensItsOwnLessonAndItsCellShowsThatLessonsGrade) {
    const struct {
        const char* Button;
        const char* Window;
        const char* Title;
        const char* Cell;
    } lessons[] = {
        {"Button1", "Form2", "LEN( )", "StaticText1"},     {"Button2", "Form3", "LEFT$( )", "StaticText2"},
        {"Button3", "Form4", "RIGHT$( )", "StaticText3"},  {"Button4", "Form5", "MID$( )", "StaticText4"},
        {"Button5", "Form6", "INSTR( )", "StaticText5"},   {"Button6", "Form7", "CHR$( )", "StaticText6"},
        {"Button7", "Form8", "ASC( )", "StaticText7"},     {"Button8", "Form10", "STR$( )", "StaticText8"},
        {"Button9", "Form11", "VAL( )", "StaticText9"},
    };
    ShowMainWindow();
    int graded = 0;
    for (const auto& lesson : lessons) {
        SCOPED_TRACE(lesson.Button);
        auto* button = Form1->findChild<TButton*>(lesson.Button);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QWidget* opened = nullptr;
        // The click is made here rather than through OpenLesson, so the test sees which window
        // really comes up instead of waiting for the one it expects. The active window can be null
        // while activation moves, hence the first check. The lambda writes through the reference,
        // so the window found is still in opened afterwards.
        ASSERT_TRUE(QTest::qWaitFor([&opened] {
            opened = QApplication::activeWindow();
            return opened && opened != Form1;
        }));
        EXPECT_EQ(opened->objectName(), lesson.Window);
        EXPECT_EQ(opened->windowTitle(), lesson.Title);
        CloseAsTheWindowManagerDoes(opened);  // nothing typed: grade 2
        EXPECT_EQ(Form1->findChild<QLabel*>(lesson.Cell)->text(), QStringLiteral("2"));
        int filled = 0;
        for (int n = 1; n <= 9; ++n) filled += !GradeCellText(n).isEmpty();
        // After the third button, for instance, exactly three cells may hold text: the earlier
        // grades are kept and nothing else is filled.
        EXPECT_EQ(filled, ++graded) << "no other cell changed";
    }
}

// The main window is never shown here, so the names must be set when the window is built.
TEST_F(MainWindowTest, CellsTellAScreenReaderWhatTheyHold) {
    EXPECT_EQ(Form1->StaticText1->accessibleName(), QStringLiteral("Оценка LEN( )"));
    EXPECT_EQ(Form1->StaticText9->accessibleName(), QStringLiteral("Оценка VAL( )"));
    EXPECT_EQ(Form1->StaticText10->accessibleName(), QStringLiteral("Средняя оценка"));
}

}  // namespace
}  // namespace lintaro::ui::test
