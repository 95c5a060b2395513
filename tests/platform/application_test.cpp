/*
 * Takes the shared Application through start-up, its event loop and its ending, with two forms
 * made through CreateForm before each test. Both forms record their OnClose calls in one list, so
 * a test can tell a real closing from an ending that skips the handler. Actions that need a
 * running loop are queued with a zero timer before the loop starts. Where a box or a modal form
 * opens, a modal watch set up beforehand acts on it from inside that nested loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QProxyStyle>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <stdexcept>

#include "plain_form.h"
#include "platform/controls/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_completion.h"
#include "platform/forms/main_menu.h"
#include "platform/startup/application.h"
#include "support/modal_watch.h"
#include "support/print_to.h"
#include "support/window_input.h"

namespace lintaro::platform {
namespace {

using test::CloseAsTheWindowManagerDoes;
using test::RunLoopUntilItEnds;
using test::TModalWatch;
using test::TPlainForm;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the first form created becomes the main form, and Forms() lists them
        // in order of creation.
        Application->CreateForm(Main);
        Application->CreateForm(Lesson);
        Lesson->SetBorderStyle(TBorderStyle::bsDialog);
        // The handlers leave the close action untouched, so recording a close does not change its
        // outcome.
        for (TForm* form : {Main, Lesson})
            form->OnClose = [this](TForm* sender, TCloseAction&) { Closed.push_back(sender); };
    }
    // This also runs after tests that have already destroyed the forms, so DestroyForms has to
    // accept an empty list.
    void TearDown() override { Application->DestroyForms(); }

    // CreateForm fills these pointers and DestroyForms ends the forms, so a test never deletes
    // them itself.
    TPlainForm* Main = nullptr;
    TPlainForm* Lesson = nullptr;
    // Senders in the order their close handlers ran; an empty list means that no handler ran.
    std::vector<TForm*> Closed;
};

// The application style is a proxy around Qt's "windows" style, so the name is read from the base
// style. With quitOnLastWindowClosed off, Qt does not end the loop merely because the last visible
// window was closed.
TEST_F(ApplicationTest, InitializeTakesTheClassicStyleWithItsOwnPalette) {
    const auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), "windows");
    EXPECT_EQ(QApplication::palette().color(QPalette::Button), QColor(0xd4, 0xd0, 0xc8));
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
}

TEST_F(ApplicationTest, TheMenuBarOverflowButtonShowsTheClassicStylesPicture) {
    TMainMenu menu(Main, QStringLiteral("MainMenu1"));
    // This is the object name Qt itself gives the button that appears when a menu bar is too
    // narrow for its items.
    const auto* overflow = menu.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(overflow, nullptr);
    const QStyle* classic = qobject_cast<QProxyStyle*>(QApplication::style())->baseStyle();
    const QIcon expected = classic->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(expected.isNull());
    EXPECT_FALSE(overflow->icon().isNull());
    // QIcon has no equality operator, so the icons are compared by the size and pixels they give
    // for several requests. The null checks above keep two empty icons from passing as equal.
    for (const int side : {8, 16, 24}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(overflow->icon().actualSize(QSize(side, side)), expected.actualSize(QSize(side, side)));
        EXPECT_EQ(overflow->icon().pixmap(side, side).toImage(), expected.pixmap(side, side).toImage());
    }
}

TEST_F(ApplicationTest, FirstFormCreatedIsMainAndNoFormIsKeptAboveAnother) {
    EXPECT_EQ(Application->MainForm(), Main);
    EXPECT_EQ(Application->Forms(), (std::vector<TForm*>{Main, Lesson}));
    Main->Show();
    Lesson->Show();
    // windowHandle() is null until the native window exists, so both forms are shown before the
    // handles are read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Lesson));
    // A native dialog, or a window transient for another, is one that window managers keep on top.
    for (TForm* form : {Main, Lesson}) {
        EXPECT_EQ(form->parentWidget(), nullptr);
        EXPECT_EQ(form->windowHandle()->transientParent(), nullptr);
        EXPECT_EQ(form->windowHandle()->type(), Qt::Window);
    }
    // The widget's type and its native window's type differ on purpose: Qt::Dialog here,
    // Qt::Window in the loop above.
    EXPECT_EQ(Lesson->windowType(), Qt::Dialog) << "still a dialog to Qt and to screen readers";
}

TEST_F(ApplicationTest, EnterOnTheMainFormLeavesTheDefaultButtonOfAnotherFormAlone) {
    // A stack button with a parent is fine here: it is destroyed when the test body ends, before
    // TearDown destroys Lesson and whatever children it still has.
    TButton ok(Lesson->ClientArea(), QStringLiteral("OKButton"), {8, 8, 75, 25}, QStringLiteral("OK"));
    ok.SetDefault(true);
    int clicks = 0;
    ok.OnClick = [&clicks] { ++clicks; };
    Lesson->Show();
    test::ShowActive(Main);
    QTest::keyClick(Main, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
}

// Terminate returns to its caller, so the rest of the handler runs before the loop ends. Both
// forms stay on screen and the close list stays empty, which sets this ending apart from closing
// the main form.
TEST_F(ApplicationTest, TerminateEndsTheLoopWithoutClosingAnyWindow) {
    bool handlerWentOn = false;
    QTimer::singleShot(0, [&] {
        Lesson->Show();
        Application->Terminate();
        handlerWentOn = true;
    });
    EXPECT_TRUE(RunLoopUntilItEnds());
    EXPECT_TRUE(handlerWentOn);
    EXPECT_TRUE(Closed.empty());
    EXPECT_TRUE(Main->isVisible());
    EXPECT_TRUE(Lesson->isVisible());
}

// Two loops have to unwind here: the one inside ShowModal, then the application's. The result
// starts as mrNone, so finding mrCancel shows that ShowModal returned and reported a cancelled
// showing.
TEST_F(ApplicationTest, TerminateDuringAModalShowingEndsItWithoutItsCloseHandler) {
    TModalResult result = mrNone;
    TModalWatch watch([](QWidget*) { Application->Terminate(); });
    QTimer::singleShot(0, [&] { result = Lesson->ShowModal(); });
    EXPECT_TRUE(RunLoopUntilItEnds());
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(Lesson->isVisible());
    EXPECT_TRUE(Closed.empty());
}

TEST_F(ApplicationTest, ClosingTheMainFormEndsTheLoopWhileOthersAreOpen) {
    QTimer::singleShot(0, [&] {
        Lesson->Show();
        CloseAsTheWindowManagerDoes(Main);
    });
    EXPECT_TRUE(RunLoopUntilItEnds());
    // Just the main form's handler has run; Lesson is neither asked to close nor hidden.
    EXPECT_EQ(Closed, std::vector<TForm*>{Main});
    EXPECT_TRUE(Lesson->isVisible());
}

TEST_F(ApplicationTest, DestroyingTheFormsRunsNoCloseHandler) {
    Main->Show();
    Lesson->Show();
    Application->DestroyForms();
    EXPECT_TRUE(Closed.empty());
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_TRUE(Application->Forms().empty());
}

// The TForm base is complete when this constructor throws, so C++ runs the base destructor but not
// this type's own. The half-built form must therefore not remain in the application's list.
struct TFailingForm : TForm {
    TFailingForm() : TForm(QStringLiteral("Failing")) {
        throw std::runtime_error("Не удалось создать окно");
    }
};

TEST_F(ApplicationTest, StartUpGuardShowsTheExceptionAndNoWindow) {
    // The fixture's forms go first, so that the count at the end covers just what the guarded
    // function created.
    Application->DestroyForms();
    Application->SetTitle(QStringLiteral("Lintaro"));
    QString title, text;
    // Starts as true, so the check below passes only if the watch really ran and found no visible
    // form.
    bool anyFormVisible = true;
    TModalWatch watch([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A failed ASSERT_NE leaves just this lambda, not the test.
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        // begin and end come from separate calls, so Forms() has to return a reference to one
        // list.
        anyFormVisible = std::any_of(Application->Forms().begin(), Application->Forms().end(),
                                     [](const TForm* form) { return form->isVisible(); });
        box->button(QMessageBox::Ok)->click();
    });
    // Main is created, the second CreateForm throws, and Run is never reached. The guard shows the
    // message with a full stop added and returns false; Main stays as the one form in the list.
    const bool completed = Application->RunGuarded([&] {
        Application->CreateForm(Main);
        TFailingForm* failing = nullptr;
        Application->CreateForm(failing);
        Application->Run();
    });
    EXPECT_FALSE(completed);
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(title, "Lintaro");
    EXPECT_EQ(text, "Не удалось создать окно.");
    EXPECT_FALSE(anyFormVisible);
    EXPECT_EQ(Application->Forms().size(), 1u);
}

// Where a window's controls are built when the building throws.
enum class TFailingBuild { MainFormAtItsShowing, AnotherFormAfterTheFirstPaint, FormAtItsShowing, ModalForm };

std::string FailingBuildName(const ::testing::TestParamInfo<TFailingBuild>& info) {
    static const char* const names[] = {"MainFormAtItsShowing", "AnotherFormAfterTheFirstPaint", "FormAtItsShowing",
                                        "ModalForm"};
    // The enumerator's value is the index, so ModalForm, the fourth, gives names[3]. The array
    // must keep the order of the enum, and a new enumerator needs an entry here and in the Values
    // list below.
    return names[int(info.param)];
}

class FailedCreationTest : public ApplicationTest, public ::testing::WithParamInterface<TFailingBuild> {};

TEST_P(FailedCreationTest, ShowsTheExceptionWithNoWindowLeftAndEndsWithStatusOne) {
    const auto fail = [] { throw std::runtime_error("Не удалось создать надпись"); };
    const auto add = [] {};
    TForm* failing = GetParam() == TFailingBuild::MainFormAtItsShowing ? static_cast<TForm*>(Main) : Lesson;
    // The middle slice throws, so the failure comes when one slice has already run and another is
    // still waiting.
    failing->BuildInSlices({add, fail, add});
    // In the other two cases the slices must still be pending when the timers below show Lesson,
    // so no completion after the first paint is arranged for them.
    if (GetParam() != TFailingBuild::FormAtItsShowing && GetParam() != TFailingBuild::ModalForm)
        CompleteAfterFirstPaint(Main, {Main, Lesson});
    QString text;
    bool anyFormVisible = true;
    TModalWatch watch([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        anyFormVisible = std::any_of(Application->Forms().begin(), Application->Forms().end(),
                                     [](const TForm* form) { return form->isVisible(); });
        box->button(QMessageBox::Ok)->click();
    });
    if (GetParam() == TFailingBuild::FormAtItsShowing) QTimer::singleShot(0, [&] { Lesson->Show(); });
    if (GetParam() == TFailingBuild::ModalForm) QTimer::singleShot(0, [&] { Lesson->ShowModal(); });
    // Starts at 0, so a final 1 can only have come from Run.
    int status = 0;
    EXPECT_TRUE(test::EndsByItself([&status] { status = Application->Run(); }));
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(text, "Не удалось создать надпись.");
    EXPECT_FALSE(anyFormVisible);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(Main->isVisible());
    EXPECT_FALSE(Lesson->isVisible());
    // The windows are gone without having been closed in the ordinary way, so neither close
    // handler ran.
    EXPECT_TRUE(Closed.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryPlaceABuildRuns, FailedCreationTest,
                         ::testing::Values(TFailingBuild::MainFormAtItsShowing,
                                           TFailingBuild::AnotherFormAfterTheFirstPaint,
                                           TFailingBuild::FormAtItsShowing, TFailingBuild::ModalForm),
                         FailingBuildName);

}  // namespace
}  // namespace lintaro::platform
