/*
 * Checks when an Alt key event closes an open drop-down menu and when it must be ignored. A test
 * opens the File menu by shortcut or by mouse, then posts Alt events to the form's window and
 * looks at whether the menu is still visible. What counts is whether the Alt press can still be
 * the one that opened the menu.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include "platform/controls/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/main_menu.h"
#include "support/window_input.h"

namespace lintaro::platform {
namespace {

using test::ShowActive;

// The File menu of a form, and key events handed to the form's window as
// Qt's accessibility bridge hands on the keys it held while a screen reader
// answered: posted again, not spontaneous, to the window they were aimed at.
class DropDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetClientSize(300, 100);
        File = Menu->AddItem(QStringLiteral("N1"), QStringLiteral("&Файл"));
        TMainMenu::AddActionItem(File, QStringLiteral("N3"), Exit);
        ShowActive(&Form);
    }

    // The shortcut helper presses with Alt and sends no release, so the key is let go here and
    // does not stay down for the next test.
    void TearDown() override {
        File->hide();
        QTest::keyRelease(Form.windowHandle(), Qt::Key_Alt);
    }

    void HandOn(QEvent::Type type, Qt::KeyboardModifiers modifiers) {
        // The event queue takes ownership of the event. Sending the posted events at once means
        // the menu has reacted by the time the helper returns.
        QCoreApplication::postEvent(Form.windowHandle(), new QKeyEvent(type, Qt::Key_Alt, modifiers));
        QCoreApplication::sendPostedEvents();
    }

    void OpenWithAltShortcut() {
        // The key is the menu's mnemonic, the letter after the ampersand in its caption.
        QTest::sendKeyEvent(QTest::Press, Form.windowHandle(), Qt::Key(U'Ф'), QStringLiteral("ф"), Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([this] { return File->isVisible(); }));
    }

    TForm Form{QStringLiteral("Form1")};
    TMainMenu* Menu = new TMainMenu(&Form, QStringLiteral("MainMenu1"));
    TActionList Actions{&Form, QStringLiteral("ActionList1")};
    TAction* Exit = Actions.Add(QStringLiteral("Action1"), QStringLiteral("&Выход"), [] {});
    QMenu* File = nullptr;
};

// The first press is the opening Alt arriving late. Its release ends that exemption, so the next
// press is a new one.
TEST_F(DropDownTest, TheAltThatOpenedItHandedOnLateLeavesItOpen) {
    OpenWithAltShortcut();
    HandOn(QEvent::KeyPress, Qt::NoModifier);
    EXPECT_TRUE(File->isVisible()) << "the press of the Alt still down closed the drop-down";
    HandOn(QEvent::KeyRelease, Qt::AltModifier);
    EXPECT_TRUE(File->isVisible());
    HandOn(QEvent::KeyPress, Qt::NoModifier);
    EXPECT_FALSE(File->isVisible()) << "an Alt pressed after the release closes the drop-down";
}

TEST_F(DropDownTest, AltClosesItOnceAKeyWithoutAltCame) {
    OpenWithAltShortcut();
    // A key that arrives without the Alt modifier shows that Alt is already up, even though no
    // release was seen.
    QTest::keyClick(File, Qt::Key_Down);
    HandOn(QEvent::KeyPress, Qt::NoModifier);
    EXPECT_FALSE(File->isVisible());
}

// No Alt was involved in the opening, so there is no late press to forgive and the first one
// closes the menu.
TEST_F(DropDownTest, AltClosesItWhenItOpenedByAClick) {
    QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(File->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return File->isVisible(); }));
    HandOn(QEvent::KeyPress, Qt::NoModifier);
    EXPECT_FALSE(File->isVisible());
}

}  // namespace
}  // namespace lintaro::platform
