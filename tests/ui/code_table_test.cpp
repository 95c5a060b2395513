/*
 * Tests the modal code table, Form9, as opened from the Chr and Asc lessons: its position, its
 * hold on input and its repeated use. ShowTable is the shared path: it clicks the lesson's button,
 * runs the test's checks while the table is up and closes it, so the lesson must be open
 * beforehand. After it returns, tests look at what the showing left behind, such as typed text,
 * focus and grades.
 */
#include <QApplication>
#include <QTest>

#include "ui/lesson_form.h"
#include "ui/lesson_windows.h"
#include "ui/unit1.h"
#include "ui/unit9.h"
#include "ui_fixture.h"

namespace lintaro::ui::test {
namespace {

// Lesson numbers, as OpenLesson and LessonWindow take them.
constexpr int Chr = 6, Asc = 7;

class CodeTableTest : public LintaroTest {
protected:
    // Presses "Коды" in the lesson window; while the table is up, runs whileShown, then closes it.
    void ShowTable(int lesson, std::function<void()> whileShown) {
        TModalWatch watch([whileShown](QWidget* modal) {
            EXPECT_EQ(modal, Form9);
            // A different modal window is closed at once; otherwise the click below would stay
            // blocked until the watch's limit.
            if (modal != Form9) return modal->close(), void();
            whileShown();
            CloseAsTheWindowManagerDoes(Form9);
        });
        // Returns only after the table has closed, as the showing blocks inside the button's
        // handler. The watch therefore has to exist first.
        ClickThroughWindow(LessonWindow(lesson)->Button1);
        EXPECT_TRUE(watch.Seen());
        EXPECT_FALSE(Form9->isVisible());
    }
};

TEST_F(CodeTableTest, FirstShownCentredOverTheMovedMainWindowThenWhereItWasLeft) {
    ShowMainWindow();
    Form1->move(40, 30);
    // Lets the move take effect before the frame is measured below.
    QApplication::processEvents();
    OpenLesson(Chr);
    // Puts the lesson well away from the main window, so centring over the lesson would give
    // another position.
    LessonWindow(Chr)->move(700, 500);
    const QRect main = Form1->frameGeometry();
    ShowTable(Chr, [&] {
        const QRect table = Form9->frameGeometry();
        // With the main window at 40 and 600 wide, a table 154 wide goes to 40 + (600 - 154) / 2 =
        // 263. Negative results are raised to 0.
        EXPECT_EQ(table.topLeft(), QPoint(std::max(0, main.left() + (main.width() - table.width()) / 2),
                                          std::max(0, main.top() + (main.height() - table.height()) / 2)));
        EXPECT_EQ(Form9->ClientArea()->size(), QSize(146, 213));
        EXPECT_EQ(Form9->windowTitle(), QStringLiteral("Коды  символов"));
        Form9->move(123, 77);
    });
    // Moving the main window and opening from another lesson shows that the second position comes
    // from the table itself and isn't computed again.
    Form1->move(300, 200);
    OpenLesson(Asc);
    ShowTable(Asc, [] { EXPECT_EQ(Form9->frameGeometry().topLeft(), QPoint(123, 77)); });
}

TEST_F(CodeTableTest, WhileShownNoOtherWindowTakesInputAndEnterAndEscapeDoNothing) {
    ShowMainWindow();
    OpenLesson(Chr);
    TLessonForm* lesson = LessonWindow(Chr);
    TypeText(lesson->Edit1, "\"K\"");
    // Focus goes to the empty Edit2, where a stray X would be seen; the check after closing looks
    // there again for late keys.
    lesson->Edit2->setFocus();
    ShowTable(Chr, [&] {
        ClickThroughWindow(Form1->Button2);
        QTest::keyClick(lesson->windowHandle(), Qt::Key_X);
        ClickThroughWindow(lesson->Edit3);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(Form9->windowHandle(), key);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activeModalWidget(), Form9) << key;
            EXPECT_TRUE(Form9->isVisible()) << key;
        }
        EXPECT_TRUE(Form1->Button2->isEnabled());
        EXPECT_FALSE(LessonWindow(2)->isVisible());
        EXPECT_EQ(lesson->Edit2->text(), QString());
    });
    EXPECT_TRUE(WaitUntilActive(lesson));
    EXPECT_EQ(QApplication::activeWindow(), lesson) << "closing returns to the lesson that opened it";
    EXPECT_EQ(lesson->Edit1->text(), QStringLiteral("\"K\""));
    EXPECT_EQ(lesson->Edit2->text(), QString());
    EXPECT_TRUE(lesson->isVisible());
    // Empty cells show that opening and closing the table neither grades the lesson nor closes it.
    EXPECT_EQ(GradeCellText(Chr), QString());
    EXPECT_EQ(Lintaro->Board().OpenedCount(), 1);
    EXPECT_EQ(AverageText(), QString());
}

TEST_F(CodeTableTest, OpensAnyNumberOfTimesWithTheSameRows) {
    ShowMainWindow();
    OpenLesson(Asc);
    for (int time = 0; time < 3; ++time)
        ShowTable(Asc, [] { EXPECT_EQ(Form9->RTFLabel5->VisibleLines().value(12), QStringLiteral("90")); });
    // Three looks at the table, with nothing typed in the lesson, leave its grade at 2.
    EXPECT_EQ(Lintaro->Grader().Grade(Asc), 2);
}

}  // namespace
}  // namespace lintaro::ui::test
