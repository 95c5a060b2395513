/*
 * Checks modal showing: blocking of other forms, results, native window type and where late keys
 * go. ShowModal does not return until the dialog closes, so each modal test sets up a TModalWatch
 * first, and its callback acts on the dialog from inside the modal loop. Whatever holds just while
 * the dialog is open is stored in locals there and checked after ShowModal returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include "plain_form.h"
#include "platform/controls/controls.h"
#include "platform/startup/application.h"
#include "support/modal_watch.h"
#include "support/window_input.h"

namespace lintaro::platform {
namespace {

using test::ClickThroughWindow;
using test::CloseAsTheWindowManagerDoes;
using test::ShowActive;
using test::TModalWatch;
using test::TPlainForm;

// A main form and a dialog created through the application, each with one button. DestroyForms
// ends their lives, and the buttons go with them as children, so the raw pointers here own
// nothing.
class ModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->CreateForm(Main);
        Application->CreateForm(Dialog);
        Dialog->SetBorderStyle(TBorderStyle::bsDialog);
        Dialog->SetPosition(TPosition::poMainFormCenter);
        MainButton = new TButton(Main->ClientArea(), QStringLiteral("Button1"), {8, 8, 75, 25},
                                 QStringLiteral("Main"));
        MainButton->OnClick = [this] { ++MainClicks; };
        Ok = new TButton(Dialog->ClientArea(), QStringLiteral("OKButton"), {8, 8, 75, 25},
                         QStringLiteral("OK"));
        Ok->SetDefault(true);
        Ok->SetModalResult(mrOk);
        Dialog->OnClose = [this](TForm*, TCloseAction&) { ++DialogCloses; };
        ShowActive(Main);
    }
    void TearDown() override { Application->DestroyForms(); }

    TPlainForm* Main = nullptr;
    TPlainForm* Dialog = nullptr;
    TButton* MainButton = nullptr;
    TButton* Ok = nullptr;
    int MainClicks = 0, DialogCloses = 0;
};

// All three ways of closing must pass through OnClose exactly once; they differ in the result.
// Before closing, the callback tries a click and a Space on the main form, and Escape on the
// dialog, none of which may have an effect.
TEST_F(ModalTest, OtherFormsTakeNoInputAndTheWayOfClosingGivesTheResult) {
    enum TClosing { ClickOk, PressEnter, TitleBarClose };
    const struct {
        const char* Name;
        TClosing Closing;
        TModalResult Result;
    } cases[] = {
        {"OK clicked", ClickOk, mrOk},
        {"Enter on the default button", PressEnter, mrOk},
        {"title-bar close", TitleBarClose, mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MainClicks = DialogCloses = 0;
        bool blocked = false, escapeKeptItOpen = false;
        TModalWatch watch([&](QWidget* modal) {
            ASSERT_EQ(modal, Dialog);
            ClickThroughWindow(MainButton);
            QTest::keyClick(Main->windowHandle(), Qt::Key_Space);
            blocked = MainClicks == 0;
            QTest::keyClick(Dialog->windowHandle(), Qt::Key_Escape);
            escapeKeptItOpen = Dialog->isVisible() && DialogCloses == 0;
            switch (c.Closing) {
                case ClickOk: ClickThroughWindow(Ok); break;
                case PressEnter: QTest::keyClick(Dialog->windowHandle(), Qt::Key_Return); break;
                case TitleBarClose: CloseAsTheWindowManagerDoes(Dialog); break;
            }
        });
        EXPECT_EQ(Dialog->ShowModal(), c.Result);
        EXPECT_TRUE(watch.Seen());
        EXPECT_TRUE(blocked);
        EXPECT_TRUE(escapeKeptItOpen);
        EXPECT_FALSE(Dialog->isVisible());
        EXPECT_EQ(DialogCloses, 1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The main form must take input again once the dialog is gone. The count was 0 during the
        // modal phase, so this click makes it 1.
        ClickThroughWindow(MainButton);
        EXPECT_EQ(MainClicks, 1);
    }
}

TEST_F(ModalTest, ShownModallyADialogFormIsANativeDialogOfTheWindowThatOpenedItAndAPlainWindowOtherwise) {
    // Window managers keep a native dialog above the window it is transient for.
    Qt::WindowType modalType = Qt::Window;
    // Both variables start at values the checks below reject, so a callback that did not run would
    // fail the test.
    QWindow* modalParent = nullptr;
    TModalWatch watch([&](QWidget*) {
        modalType = Dialog->windowHandle()->type();
        modalParent = Dialog->windowHandle()->transientParent();
        CloseAsTheWindowManagerDoes(Dialog);
    });
    Dialog->ShowModal();
    EXPECT_EQ(modalType, Qt::Dialog);
    EXPECT_EQ(modalParent, Main->windowHandle());
    // The same form shown without modality must change its native window back to a plain one,
    // while Qt's own window type stays Dialog.
    ShowActive(Dialog);
    EXPECT_EQ(Dialog->windowHandle()->type(), Qt::Window);
    EXPECT_EQ(Dialog->windowType(), Qt::Dialog) << "still a dialog to Qt and to screen readers";
}

TEST_F(ModalTest, KeysThatReachTheClosedFormGoToTheWindowThatOpenedIt) {
    // On X11 a key pressed at once after OK reaches the window that still had
    // the focus: the closed dialog, whose hidden button would swallow it.
    MainButton->setFocus();
    // Return closes the dialog, and Space is then sent to its button while ShowModal has yet to
    // return. The key sent after the return covers the later moment; both must press the main
    // form's button.
    TModalWatch watch([&](QWidget*) {
        QTest::keyClick(Dialog->windowHandle(), Qt::Key_Return);
        QTest::keyClick(Ok, Qt::Key_Space);
    });
    EXPECT_EQ(Dialog->ShowModal(), mrOk);
    EXPECT_EQ(MainClicks, 1) << "the Space pressed the main form's focused button";
    QTest::keyClick(Ok, Qt::Key_Space);
    EXPECT_EQ(MainClicks, 2);
}

TEST_F(ModalTest, CloseHandlerCanKeepAModalFormOpen) {
    int attempts = 0;
    // The first close, from OK, is refused and the second is let through.
    Dialog->OnClose = [&](TForm*, TCloseAction& action) {
        if (++attempts == 1) action = TCloseAction::caNone;
    };
    bool stayedOpen = false;
    TModalWatch watch([&](QWidget*) {
        ClickThroughWindow(Ok);
        // Refusing the close must also clear the result to mrNone. Otherwise the mrOk from the
        // refused attempt could outlive it, and the later title-bar close could not give mrCancel.
        stayedOpen = Dialog->isVisible() && Dialog->ModalResult() == mrNone;
        CloseAsTheWindowManagerDoes(Dialog);
    });
    EXPECT_EQ(Dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(attempts, 2);
}

// The button still carries mrOk, but without a modal loop there is nothing for a result to end.
TEST_F(ModalTest, ModalResultOfAButtonOnAFormShownWithoutModalityClosesNothing) {
    ShowActive(Dialog);
    ClickThroughWindow(Ok);
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(DialogCloses, 0);
}

}  // namespace
}  // namespace lintaro::platform
