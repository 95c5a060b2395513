/*
 * Exercises the modal About box: how it closes, what it blocks, where it appears and how it is
 * laid out. Showing it blocks the test, so each showing is preceded by a TModalWatch whose
 * callback does the checks from inside the modal loop and then closes the box. Code after the
 * showing checks the result and that the watch really fired; without that second check, a box that
 * never came up would skip the inner expectations unnoticed.
 */
#include <QApplication>
#include <QScreen>
#include <QSet>
#include <QTest>

#include "ui/lesson_form.h"
#include "ui/lesson_windows.h"
#include "ui/unit1.h"
#include "ui/unit4.h"
#include "ui_fixture.h"

namespace lintaro::ui::test {
namespace {

class AboutBoxTest : public LintaroTest {};

// One way to close the box, and the result ShowModal must then return.
struct Closing {
    const char* How;
    std::function<void()> Close;
    platform::TModalResult Result;
};

TEST_F(AboutBoxTest, OkEnterAndSpaceCloseWithOkTheTitleBarCloseWithCancel) {
    const Closing closings[] = {
        {"OK clicked", [] { ClickThroughWindow(AboutBox->OKButton); }, platform::mrOk},
        {"Enter", [] { QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Return); }, platform::mrOk},
        {"Space on OK", [] { QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Space); }, platform::mrOk},
        {"title-bar close", [] { CloseAsTheWindowManagerDoes(AboutBox); }, platform::mrCancel},
    };
    ShowMainWindow();
    for (const Closing& c : closings) {
        SCOPED_TRACE(c.How);
        // A watch fires once, so each pass needs a fresh one, made before ShowModal blocks.
        // Waiting for activation comes first because focusWidget is only meaningful in the active
        // window, and Space reaches OK only through its focus.
        TModalWatch watch([&](QWidget* modal) {
            EXPECT_EQ(modal, AboutBox);
            EXPECT_TRUE(WaitUntilActive(AboutBox));
            EXPECT_EQ(QApplication::focusWidget(), AboutBox->OKButton);
            c.Close();
        });
        EXPECT_EQ(AboutBox->ShowModal(), c.Result);
        EXPECT_TRUE(watch.Seen());
        EXPECT_FALSE(AboutBox->isVisible());
    }
}

TEST_F(AboutBoxTest, EscapeAndInputToOtherWindowsDoNothingWhileItIsShown) {
    ShowMainWindow();
    OpenLesson(1);
    TLessonForm* lesson = LessonWindow(1);
    TModalWatch watch([&](QWidget* modal) {
        EXPECT_EQ(modal, AboutBox);
        QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Escape);
        ClickThroughWindow(Form1->Button3);
        QTest::keyClick(lesson->windowHandle(), Qt::Key_A);
        // Delivers whatever the input left queued, so the checks below can't pass merely because
        // nothing has arrived yet.
        QApplication::processEvents();
        EXPECT_TRUE(AboutBox->isVisible());
        // The button stays enabled, so it is modality that stops the click, not a disabled
        // control.
        EXPECT_TRUE(Form1->Button3->isEnabled());
        EXPECT_EQ(lesson->Edit1->text(), QString());
        AboutBox->close();
    });
    Form1->N4->trigger();
    EXPECT_TRUE(watch.Seen());
    EXPECT_FALSE(AboutBox->isVisible());
    // Still just the lesson opened above: the click on Button3 opened no other.
    EXPECT_EQ(Lintaro->Board().OpenedCount(), 1);
}

TEST_F(AboutBoxTest, FirstShownCentredOnTheScreenThenWhereItWasLeft) {
    ShowMainWindow();
    // Moves the main window into the corner, so that centring on it instead of the screen would
    // show up as a different position.
    Form1->move(0, 0);
    TModalWatch first([](QWidget*) {
        const QRect screen = Form1->screen()->geometry();
        const QRect box = AboutBox->frameGeometry();
        // On a screen 1024 wide starting at 0, a box 304 wide goes to (1024 - 304) / 2 = 360. The
        // max keeps the top left corner on the screen when the box is larger than it.
        EXPECT_EQ(box.topLeft(), QPoint(screen.left() + std::max(0, (screen.width() - box.width()) / 2),
                                        screen.top() + std::max(0, (screen.height() - box.height()) / 2)));
        AboutBox->move(10, 20);
        AboutBox->close();
    });
    AboutBox->ShowModal();
    ASSERT_TRUE(first.Seen());
    TModalWatch second([](QWidget*) {
        EXPECT_EQ(AboutBox->frameGeometry().topLeft(), QPoint(10, 20));
        AboutBox->close();
    });
    AboutBox->ShowModal();
    EXPECT_TRUE(second.Seen());
}

TEST_F(AboutBoxTest, ControlsStandWhereTheLayoutPutsThem) {
    const TPlacement placements[] = {
        {"Panel1", 8, 8, 281, 161},           {"ProgramIcon", 8, 8, 65, 57},
        {"ProductName", 88, 16, 115, 13, true}, {"Version", 88, 40, 56, 13, true},
        {"Credits", 8, 80, 225, 13, true},      {"Comments", 8, 104, 201, 17},
        {"OKButton", 111, 180, 75, 25},
    };
    // Creates the controls without showing the box, so no modal loop or watch is needed here.
    AboutBox->EnsureBuilt();
    EXPECT_EQ(AboutBox->ClientArea()->size(), QSize(298, 213));
    EXPECT_EQ(AboutBox->windowTitle(), QStringLiteral("About"));
    ExpectPlacedAsLaidOut(AboutBox, placements);
    // Compares two conditions, so it fails both when OKButton can't take focus and when another
    // control can.
    for (const QWidget* control : AboutBox->ClientArea()->findChildren<QWidget*>())
        EXPECT_EQ(control->focusPolicy() != Qt::NoFocus, control == AboutBox->OKButton)
            << control->objectName().toStdString();
    EXPECT_EQ(AboutBox->ProductName->text(), QStringLiteral("Product Name: Lintaro"));
    EXPECT_EQ(AboutBox->Version->text(), QStringLiteral("Version: 1.0"));
    EXPECT_EQ(AboutBox->ProgramIcon->Picture().size(), QSize(32, 32));
    const QImage picture = AboutBox->ProgramIcon->Picture().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
    EXPECT_LE(colours.size(), 16);
    EXPECT_TRUE(AboutBox->OKButton->IsDefault());
    // 201 is the width the table gives Comments. Credits sizes itself to its text and is held to
    // the same bound.
    const QLabel* const longest[] = {AboutBox->Credits, AboutBox->Comments};
    for (const QLabel* line : longest) {
        SCOPED_TRACE(line->objectName().toStdString());
        EXPECT_FALSE(line->text().isEmpty());
        EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), 201) << "one line";
    }
}

}  // namespace
}  // namespace lintaro::ui::test
