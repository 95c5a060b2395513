/*
 * Checks the lesson windows themselves: where their controls stand, what they say, how the
 * keyboard moves through them and what a screen reader is told. The LEN lesson is checked control
 * by control, and the Instances table then covers how the other lessons differ from it. Layout
 * tests build a window without showing it, while the keyboard and position tests show the main
 * window first and open the lesson from there, because focus and the frame matter to them.
 */
#include <QApplication>
#include <QScreen>
#include <QTest>

#include "core/lesson_catalog.h"
#include "ui/lesson_form.h"
#include "ui/lesson_windows.h"
#include "ui/unit1.h"
#include "ui/unit2.h"
#include "ui/unit4.h"
#include "ui/unit9.h"
#include "ui_fixture.h"

namespace lintaro::ui::test {
namespace {

class LessonWindowTest : public LintaroTest {};

// The LEN lesson: no given line in task 1, so no Label12.
const TPlacement LenPlacements[] = {
    {"Bevel1", 8, 8, 481, 97},          {"Bevel2", 8, 112, 481, 81},        {"Bevel3", 8, 200, 481, 81},
    {"Bevel4", 9, 288, 480, 81},        {"RTFLabel1", 16, 16, 465, 81},     {"Label1", 16, 120, 0, 16, true},
    {"Label2", 24, 152, 0, 16, true},   {"Label3", 24, 168, 0, 16, true},   {"Edit1", 265, 164, 121, 24},
    {"Label4", 16, 208, 0, 16, true},   {"Label5", 24, 224, 0, 16, true},   {"Label6", 24, 240, 0, 16, true},
    {"Label7", 24, 256, 0, 16, true},   {"Edit2", 265, 254, 121, 24},       {"Label8", 16, 296, 0, 16, true},
    {"Label9", 24, 312, 0, 16, true},   {"Label10", 24, 328, 0, 16, true},  {"Label11", 24, 344, 0, 16, true},
    {"Edit3", 264, 341, 121, 24},
};

TEST_F(LessonWindowTest, EveryControlOfTheLenLessonStandsWhereTheLayoutPutsIt) {
    // Comes before the lookups because the window is never shown in this test.
    Form2->EnsureBuilt();
    EXPECT_EQ(Form2->ClientArea()->size(), QSize(492, 373));
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("LEN( )"));
    ExpectPlacedAsLaidOut(Form2, LenPlacements);
    EXPECT_EQ(Form2->findChild<QWidget*>("Label12"), nullptr);
    EXPECT_EQ(Form2->findChild<QWidget*>("Button1"), nullptr);
}

TEST_F(LessonWindowTest, TaskLinesShowTheLessonTextsInTheirColours) {
    // Some lines follow the scheme's text colour and are compared with the palette, while the
    // lines of task 2 are a fixed black. The two differ under a dark scheme.
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    const struct {
        const char* Name;
        QString Text;
        QColor Color;
    } lines[] = {
        {"Label1", "Задание №1", QColor(0, 0, 128)},
        {"Label2", "A=LEN(\"ИНФОРМАТИКА\")", windowText},
        {"Label3", "Переменная А получает значение   ", windowText},
        {"Label4", "Задание №2", QColor(0, 0, 128)},
        {"Label5", "А$=\"ПРОЦЕССОР\"", QColor(0, 0, 0)},
        {"Label6", "B=LEN(A$)+3", QColor(0, 0, 0)},
        {"Label7", "Переменная B получает значение", QColor(0, 0, 0)},
        {"Label8", "Задание №3", QColor(0, 0, 128)},
        {"Label9", "A$=\"ДИСК\"", windowText},
        {"Label10", "B=LEN(\"ГИБКИЙ \"+A$)", windowText},
        {"Label11", "Переменная B получает значение", windowText},
    };
    Form2->EnsureBuilt();
    for (const auto& line : lines) {
        SCOPED_TRACE(line.Name);
        auto* label = Form2->findChild<QLabel*>(line.Name);
        ASSERT_NE(label, nullptr);
        // Trailing blanks count: Label3 is expected with three of them.
        EXPECT_EQ(label->text(), line.Text);
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), line.Color);
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(line.Text)) << "not cut";
    }
}

// Given1, Given2 and Given3 tell whether Label12, Label5 and Label9, the given lines of tasks 1 to
// 3, exist.
struct Instance {
    int Lesson;
    const char* WindowName;
    const char* Caption;
    bool Given1, Given2, Given3, CodesButton;
};

// Lessons 1 to 7 use the form one number higher. Form9 holds the code table, so lessons 8 and 9
// move on to Form10 and Form11.
const Instance Instances[] = {
    {1, "Form2", "LEN( )", false, true, true, false},   {2, "Form3", "LEFT$( )", true, true, true, false},
    {3, "Form4", "RIGHT$( )", false, true, true, false}, {4, "Form5", "MID$( )", true, true, true, false},
    {5, "Form6", "INSTR( )", true, true, true, false},  {6, "Form7", "CHR$( )", false, true, false, true},
    {7, "Form8", "ASC( )", false, false, true, true},   {8, "Form10", "STR$( )", true, false, true, false},
    {9, "Form11", "VAL( )", false, true, false, false},
};

TEST_F(LessonWindowTest, EachLessonHasItsGivenLinesAndCodesButtonOnlyWhereItsTasksNeedThem) {
    for (const Instance& in : Instances) {
        SCOPED_TRACE(in.WindowName);
        TLessonForm* form = LessonWindow(in.Lesson);
        form->EnsureBuilt();
        EXPECT_EQ(form->objectName(), in.WindowName);
        EXPECT_EQ(form->windowTitle(), QString(in.Caption));
        EXPECT_EQ(form->findChild<QWidget*>("Label12") != nullptr, in.Given1);
        EXPECT_EQ(form->findChild<QWidget*>("Label5") != nullptr, in.Given2);
        EXPECT_EQ(form->findChild<QWidget*>("Label9") != nullptr, in.Given3);
        EXPECT_EQ((form->Label12 != nullptr), in.Given1);
        // A missing given line must not pull the others up: ASC has no Label5, yet its Label6
        // stays at y 240, the same row as in the LEN lesson.
        for (const char* row : {"Label2", "Label6", "Label10"})
            EXPECT_NE(form->findChild<QWidget*>(row), nullptr) << row << " stays in its row";
        EXPECT_EQ(form->Label6->y(), 240);
        if (in.Given1) {
            EXPECT_EQ(form->Label12->pos(), QPoint(24, 136));
        }
        if (in.Given2) {
            EXPECT_EQ(form->Label5->pos(), QPoint(24, 224));
        }
        if (in.Given3) {
            EXPECT_EQ(form->Label9->pos(), QPoint(24, 312));
        }
        auto* codes = form->findChild<platform::TButton*>("Button1");
        ASSERT_EQ(codes != nullptr, in.CodesButton);
        if (codes) {
            EXPECT_EQ(codes->geometry(), QRect(408, 96, 75, 25));
            EXPECT_EQ(codes->text(), QStringLiteral("Коды"));
            // A default button could be pressed by Enter in an answer box.
            EXPECT_FALSE(codes->IsDefault());
        }
        EXPECT_EQ(Lintaro->Grader().Grade(in.Lesson), 2);
    }
}

TEST_F(LessonWindowTest, TabCyclesThroughTheEditsAndTheCodesButton) {
    ShowMainWindow();
    OpenLesson(6);
    auto* form = LessonWindow(6);
    // Lesson 6 serves here because it has the codes button. The first box stands again at the end
    // so that the last Tab checks the wrap-around.
    const QWidget* order[] = {form->Edit1, form->Edit2, form->Edit3, form->Button1, form->Edit1};
    EXPECT_EQ(QApplication::focusWidget(), order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
    }
}

TEST_F(LessonWindowTest, TheFirstKeyTypedAfterOpeningGoesIntoTheFirstAnswerBox) {
    ShowMainWindow();
    OpenLesson(3);
    // The key goes to the native window, not to Edit1, so it lands in the box only if opening the
    // lesson has given that box the focus.
    QTest::keyClick(LessonWindow(3)->windowHandle(), Qt::Key_1, Qt::NoModifier);
    EXPECT_EQ(LessonWindow(3)->Edit1->text(), QStringLiteral("1"));
}

TEST_F(LessonWindowTest, OpensCentredOnTheDesktopWhereverTheMainWindowStands) {
    ShowMainWindow();
    // Puts the main window near a corner, so that centring on it instead of the desktop would give
    // another position.
    Form1->move(3, 5);
    OpenLesson(5);
    QWidget* form = LessonWindow(5);
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect frame = form->frameGeometry();
    // Half of the free space, but never a negative corner. A frame 500 wide starts at (800 - 500)
    // / 2 = 150 on a desktop 800 wide, and at 0 on one 400 wide, where the formula alone gives
    // -50.
    EXPECT_EQ(frame.topLeft(), QPoint(std::max(0, (desktop.width() - frame.width()) / 2),
                                      std::max(0, (desktop.height() - frame.height()) / 2)));
}

TEST_F(LessonWindowTest, EnterAndEscapeInAnAnswerBoxNeitherCloseNorGrade) {
    ShowMainWindow();
    // Has to exist before the keys are sent. Its callback closes a modal window handed to it, so
    // that the window does not hold up the test, and Seen is asked at the end.
    TModalWatch opened([](QWidget* modal) { modal->close(); });
    for (int lesson : {1, 7}) {  // ASC has a button that must not become the default
        OpenLesson(lesson);
        TLessonForm* form = LessonWindow(lesson);
        QWidget* const edits[] = {form->Edit1, form->Edit2, form->Edit3};
        for (QWidget* edit : edits) {
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                SCOPED_TRACE(testing::Message() << "lesson " << lesson << " key " << key);
                edit->setFocus();
                // Sent through the native window, so the key takes the normal route, where the
                // form or a default button could react too. Events are then processed, so that a
                // queued close takes effect before the visibility check.
                QTest::keyClick(edit->window()->windowHandle(), key);
                QApplication::processEvents();
                EXPECT_TRUE(form->isVisible());
                EXPECT_EQ(GradeCellText(lesson), QString());
            }
        }
    }
    EXPECT_EQ(AverageText(), QString());
    EXPECT_FALSE(opened.Seen()) << "no key opened a modal window";
}

TEST_F(LessonWindowTest, EveryWindowsControlsAreThereBeforeItWasEverShown) {
    for (const TLesson& lesson : LessonCatalog()) {
        SCOPED_TRACE(lesson.FunctionName);
        TLessonForm* form = LessonWindow(lesson.Number);
        ASSERT_FALSE(form->isVisible());
        // This test shows no window and makes no EnsureBuilt call, so using the members alone has
        // to yield the controls.
        const QWidget* controls[] = {form->Bevel1, form->Bevel4, form->RTFLabel1, form->Label1,  form->Label3,
                                     form->Label4, form->Label8, form->Label11,   form->Edit1,   form->Edit2,
                                     form->Edit3};
        for (const QWidget* control : controls) EXPECT_NE(control, nullptr);
        EXPECT_EQ(form->Button1 != nullptr, lesson.HasCodesButton);
        EXPECT_EQ(form->Edit1->window(), form);
    }
    const QWidget* others[] = {Form9->RTFLabel1, Form9->Table,    Form9->RTFLabel5, AboutBox->Panel1,
                               AboutBox->Comments, AboutBox->OKButton};
    for (const QWidget* control : others) EXPECT_NE(control, nullptr);
    EXPECT_FALSE(Form9->isVisible());
    EXPECT_FALSE(AboutBox->isVisible());
}

TEST_F(LessonWindowTest, AnswerBoxesTellAScreenReaderTheirTask) {
    // The name joins the task heading and the question line, without that label's trailing blanks.
    // The description joins the given line and the statement with a semicolon, here Label5 and
    // Label6.
    EXPECT_EQ(Form2->Edit1->accessibleName(), QStringLiteral("Задание №1: Переменная А получает значение"));
    EXPECT_EQ(Form2->Edit3->accessibleName(), QStringLiteral("Задание №3: Переменная B получает значение"));
    EXPECT_EQ(Form2->Edit2->accessibleDescription(), QStringLiteral("А$=\"ПРОЦЕССОР\"; B=LEN(A$)+3"));
    EXPECT_EQ(Form2->Label7->buddy(), nullptr) << "a buddy label would be spoken in place of the name";
}

}  // namespace
}  // namespace lintaro::ui::test
