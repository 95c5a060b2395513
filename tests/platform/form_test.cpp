/*
 * Drives real forms through showing, moving, closing, key presses and activation, and checks their
 * geometry, window flags, focus and event counts. Most tests run a table of cases; those on the
 * two fixtures reuse one form for the whole table, so the loop must reset counters or show the
 * form again before the next case. Keys and focus checks need an active window, which is why
 * ShowActive comes before them. The build tests instead record the order in which deferred slices
 * run, against showing, reaching a control and turns of the event loop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "plain_form.h"
#include "platform/controls/controls.h"
#include "platform/forms/built_control.h"
#include "platform/forms/form_completion.h"
#include "platform/forms/main_menu.h"
#include "platform/startup/application.h"
#include "support/print_to.h"
#include "support/window_input.h"

namespace lintaro::platform {
namespace {

using test::CloseAsTheWindowManagerDoes;
using test::ShowActive;
using test::TPlainForm;

const TFont EditFont{QStringLiteral("MS Sans Serif"), 13};

// The offscreen platform's one screen; the expected positions below are worked out for it.
constexpr QRect Screen(0, 0, 800, 800);

// The frame is centred by its outer size, not the client size: (800 - 304) / 2 = 248 across and
// (800 - 204) / 2 = 298 down. The centring rule belongs to the first showing; after that the place
// the user left the form in wins.
TEST(FormPosition, FirstShowingCentresTheFrameAndLaterShowingsKeepThePlace) {
    TForm form(QStringLiteral("Form"));
    form.SetBorderStyle(TBorderStyle::bsDialog);
    form.SetClientSize(300, 200);
    form.SetPosition(TPosition::poDesktopCenter);
    ShowActive(&form);
    // Offscreen frames are 2 pixels wide on every side: outer 304 x 204.
    EXPECT_EQ(form.frameGeometry(), QRect(248, 298, 304, 204));

    // QWidget::move places the frame's corner, not the client area's, so the later check compares
    // it with frameGeometry().
    form.move(10, 20);
    form.close();
    ASSERT_FALSE(form.isVisible());
    ShowActive(&form);
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(10, 20));
}

// The flags and size limits are read without showing the form, so the setters alone must have
// brought them up to date. The two styles differ in window type and in the minimise button.
TEST(FormFrame, BorderStylesGiveFixedWindowsWithTheirTitleBarButtons) {
    const struct {
        const char* Name;
        TBorderStyle Style;
        Qt::WindowType Type;
        bool Minimise;
    } cases[] = {
        {"single", TBorderStyle::bsSingle, Qt::Window, true},
        {"dialog", TBorderStyle::bsDialog, Qt::Dialog, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(QStringLiteral("Form"));
        form.SetBorderStyle(c.Style);
        form.SetClientSize(146, 213);
        const Qt::WindowFlags flags = form.windowFlags();
        EXPECT_EQ(form.windowType(), c.Type);
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.Minimise);
        EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));  // Move and Close at least
        // Equal minimum and maximum sizes are what stops the window being resized. With no menu on
        // the form they are exactly the client size.
        EXPECT_EQ(form.minimumSize(), QSize(146, 213));
        EXPECT_EQ(form.maximumSize(), QSize(146, 213));
    }
}

// Slices can be run in three ways: one by one through BuildNextSlice, all together by the first
// showing, or on demand when a TBuilt control is used. Whichever comes first, the order stays 1,
// 2, 3 and no slice runs twice, because a second run would create its controls again.
TEST(FormBuild, DeferredSlicesRunOnceEachInOrderByTheFirstShowingOrWhenAControlIsReached) {
    const struct {
        const char* Name;
        int RunFirst;  // slices run one at a time before anything else
        bool Reach;    // a control of the last slice reached before the showing
    } cases[] = {
        {"all built by the first showing", 0, false},
        {"one slice run, the rest by the first showing", 1, false},
        {"built when a control is reached, then shown", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(QStringLiteral("Form"));
        form.SetClientSize(200, 100);
        std::vector<int> ran;
        // TBuilt is given the form so that using a control not yet built can run the slices
        // leading up to it. The slices below assign the real button once they have created it.
        TBuilt<TButton> first{form};
        TBuilt<TButton> last{form};
        // Handing over the slices runs none of them, as the empty list checked afterwards shows.
        form.BuildInSlices({
            [&] {
                ran.push_back(1);
                first = new TButton(form.ClientArea(), QStringLiteral("Button1"), {8, 8, 75, 25}, QStringLiteral("OK"));
            },
            [&] {
                ran.push_back(2);
                // A slice reaching a control built before it runs nothing further.
                EXPECT_EQ(first->objectName(), QStringLiteral("Button1"));
                EXPECT_EQ(ran, (std::vector<int>{1, 2}));
            },
            [&] {
                ran.push_back(3);
                last = new TButton(form.ClientArea(), QStringLiteral("Button2"), {8, 40, 75, 25}, QStringLiteral("No"));
            },
        });
        EXPECT_TRUE(ran.empty());
        // True means a slice was run. With RunFirst at 1 the list holds just the 1, and the
        // showing has to add 2 and 3.
        for (int i = 0; i < c.RunFirst; ++i) EXPECT_TRUE(form.BuildNextSlice());
        EXPECT_EQ(ran.size(), std::size_t(c.RunFirst));
        if (c.Reach) {
            // The button comes from the third slice, so reaching it has to run all three, in
            // order, without showing the form.
            EXPECT_EQ(last->objectName(), QStringLiteral("Button2"));
            EXPECT_FALSE(form.isVisible());
        }
        ShowActive(&form);
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
        EXPECT_FALSE(form.HasSlicesLeft());
        EXPECT_TRUE(last->isVisible()) << "controls built at the showing show with the form";
        // Focus goes to the first button although it may have been created during the showing
        // itself, so the slices must be done before the focus is chosen.
        EXPECT_EQ(QApplication::focusWidget(), first);
        // A second showing must find nothing left to build: running the slices again would leave
        // four buttons instead of two.
        form.close();
        ShowActive(&form);
        EXPECT_FALSE(form.BuildNextSlice());
        EXPECT_EQ(ran.size(), 3u);
        EXPECT_EQ(form.ClientArea()->findChildren<TButton*>().size(), 2);
    }
}

// Building a form in the background must neither delay the first form's appearance nor hold up the
// event loop for the length of several slices.
TEST(FormBuild, OtherFormsAreCompletedOneSliceATurnOnlyOnceTheFirstHasPainted) {
    TForm main(QStringLiteral("Form1"));
    main.SetClientSize(200, 100);
    TForm other(QStringLiteral("Form2"));
    other.SetClientSize(200, 100);
    std::string seen;  // S: a slice ran; t: a call queued by that slice ran
    const auto slice = [&] {
        EXPECT_TRUE(main.isVisible()) << "no building before the first form is shown";
        seen += 'S';
        // The queued call is delivered in a later pass through the event loop. Two slices run in
        // one turn would therefore put two S before the first t, giving "SSt" instead of "StSt".
        QMetaObject::invokeMethod(&other, [&seen] { seen += 't'; }, Qt::QueuedConnection);
    };
    other.BuildInSlices({slice, slice, slice});
    CompleteAfterFirstPaint(&main, {&main, &other});
    // Gives a completion that starts too early the chance to show itself: the main form is not
    // visible yet, so nothing may run.
    QApplication::processEvents();
    EXPECT_EQ(seen, "");
    ShowActive(&main);
    // Three slices and three queued calls make six letters. The time limit turns a completion that
    // stalls into a failure that prints what was seen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 6; }, 5000)) << seen;
    EXPECT_EQ(seen, "StStSt") << "each slice in a turn of the event loop of its own";
    EXPECT_FALSE(other.isVisible());
}

// The menu is added after the client size is set, so the form has to grow by the menu's height
// instead of taking it from the client area. The height depends on the font and style, so it is
// measured, not fixed.
TEST(FormFrame, MenuBarStandsAboveTheClientArea) {
    TForm form(QStringLiteral("Form1"));
    form.SetClientSize(492, 354);
    auto* menu = new TMainMenu(&form, QStringLiteral("MainMenu1"));
    menu->AddItem(QStringLiteral("N1"), QStringLiteral("&Файл"));
    ShowActive(&form);
    const int menuHeight = menu->height();
    EXPECT_GT(menuHeight, 10);
    EXPECT_EQ(menu->geometry(), QRect(0, 0, 492, menuHeight));
    EXPECT_EQ(form.ClientArea()->geometry(), QRect(0, menuHeight, 492, 354));
    EXPECT_EQ(form.size(), QSize(492, menuHeight + 354));
}

// Close handling with one form and one edit. The OnClose handler checks that the action arrives
// preset to caHide, notes the sender, and then answers with whatever the test put in Action.
class FormCloseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetClientSize(200, 100);
        Form.OnClose = [this](TForm* sender, TCloseAction& action) {
            Senders.push_back(sender);
            EXPECT_EQ(action, TCloseAction::caHide);
            action = Action;
        };
        ShowActive(&Form);
        Edit.setText(QStringLiteral("ответ"));
    }

    // The form is declared before the edit, so the edit is destroyed first and takes itself off
    // its parent. In the other order the form would delete a child that is a member and not on the
    // heap.
    TForm Form{QStringLiteral("Form")};
    TEdit Edit{Form.ClientArea(), QStringLiteral("Edit1"), {8, 8, 121, 24}, EditFont};
    TCloseAction Action = TCloseAction::caHide;
    std::vector<TForm*> Senders;
};

TEST_F(FormCloseTest, CloseActionDecidesBetweenHidingAndStayingOpen) {
    const struct {
        const char* Name;
        TCloseAction Action;
        bool StaysVisible;
    } cases[] = {
        {"left as hide", TCloseAction::caHide, false},
        {"set to none", TCloseAction::caNone, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Senders.clear();
        Action = c.Action;
        // The form is shared by the cases, and one that closed it leaves it hidden for the next.
        if (!Form.isVisible()) ShowActive(&Form);
        // A QPointer turns null when its object is destroyed, so it can tell hiding from deletion.
        // It has to be asserted before the edit's text is read.
        QPointer<TEdit> edit(&Edit);
        CloseAsTheWindowManagerDoes(&Form);
        EXPECT_EQ(Senders, std::vector<TForm*>{&Form});
        EXPECT_EQ(Form.isVisible(), c.StaysVisible);
        ASSERT_FALSE(edit.isNull());
        EXPECT_EQ(Edit.text(), "ответ");
    }
}

// A window system sends input to the native window it knows: a form that got
// a new one at each showing lost a key given right after it closed.
TEST_F(FormCloseTest, ClosingKeepsTheNativeWindowForTheNextShowing) {
    const struct {
        const char* Name;
        std::function<void()> Close;
    } cases[] = {
        {"by the window manager", [this] { CloseAsTheWindowManagerDoes(&Form); }},
        {"by the program", [this] { Form.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both are compared because a QWindow can keep its address while its platform window is
        // created anew under another id.
        const QWindow* window = Form.windowHandle();
        const WId id = Form.winId();
        c.Close();
        ASSERT_FALSE(Form.isVisible());
        ShowActive(&Form);
        EXPECT_EQ(Form.windowHandle(), window);
        EXPECT_EQ(Form.winId(), id);
    }
}

// An edit and two buttons, with counters for clicks and closes. The OnClose handler leaves the
// action alone, so a close that gets through also hides the form.
class FormKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.SetClientSize(300, 100);
        Form.OnClose = [this](TForm*, TCloseAction&) { ++Closed; };
        First.OnClick = [this] { ++FirstClicks; };
        Second.OnClick = [this] { ++SecondClicks; };
        ShowActive(&Form);
    }

    TForm Form{QStringLiteral("Form")};
    TEdit Edit{Form.ClientArea(), QStringLiteral("Edit1"), {8, 8, 121, 24}, EditFont};
    TButton First{Form.ClientArea(), QStringLiteral("Button1"), {8, 40, 75, 25}, QStringLiteral("One")};
    TButton Second{Form.ClientArea(), QStringLiteral("Button2"), {100, 40, 75, 25}, QStringLiteral("Two")};
    int Closed = 0, FirstClicks = 0, SecondClicks = 0;
};

// Enter goes to the default button wherever the focus is: with Second as default and First
// focused, Second gets the click. Without a default even a focused button ignores Enter, so
// First's count stays 0 in all the rows.
TEST_F(FormKeysTest, EnterPressesOnlyADefaultButtonAndEscapeDoesNothing) {
    enum TFocus { OnEdit, OnFirst };
    const struct {
        const char* Name;
        bool SecondIsDefault;
        TFocus Focus;
        Qt::Key Key;
        int FirstClicks, SecondClicks;
    } cases[] = {
        {"Enter, no default, in the edit", false, OnEdit, Qt::Key_Return, 0, 0},
        {"keypad Enter, no default, in the edit", false, OnEdit, Qt::Key_Enter, 0, 0},
        {"Enter, no default, on a button", false, OnFirst, Qt::Key_Return, 0, 0},
        {"Escape, no default, in the edit", false, OnEdit, Qt::Key_Escape, 0, 0},
        {"Escape, no default, on a button", false, OnFirst, Qt::Key_Escape, 0, 0},
        {"Enter, default, in the edit", true, OnEdit, Qt::Key_Return, 0, 1},
        {"Enter, default, on another button", true, OnFirst, Qt::Key_Return, 0, 1},
        {"Escape, default, in the edit", true, OnEdit, Qt::Key_Escape, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FirstClicks = SecondClicks = Closed = 0;
        // Set in both directions, since a default left from an earlier case would spoil the next.
        Second.SetDefault(c.SecondIsDefault);
        // The cast gives the conditional a common type; TEdit* and TButton* do not convert to each
        // other.
        QWidget* focus = c.Focus == OnEdit ? static_cast<QWidget*>(&Edit) : &First;
        focus->setFocus();
        QTest::keyClick(focus, c.Key);
        EXPECT_EQ(FirstClicks, c.FirstClicks);
        EXPECT_EQ(SecondClicks, c.SecondClicks);
        EXPECT_EQ(Closed, 0);
        EXPECT_TRUE(Form.isVisible());
    }
}

TEST_F(FormKeysTest, AltF4ThatReachesTheFormClosesIt) {
    // A window manager that closes on Alt+F4 keeps the key from the window.
    Edit.setFocus();
    // The key is sent to the edit, so the edit has to let it pass up to the form.
    QTest::keyClick(&Edit, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(Closed, 1);
    EXPECT_FALSE(Form.isVisible());
}

// On first activation the focus follows the tab order and skips disabled controls. On later ones
// it returns to where it was.
TEST(FormFocus, ActivationFocusesTheFirstEnabledControlThenTheLastFocused) {
    const struct {
        const char* Name;
        bool FirstEnabled;
        const char* Expected;
    } cases[] = {
        {"first enabled", true, "Edit1"},
        {"first disabled", false, "Edit2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(QStringLiteral("Form"));
        form.SetClientSize(300, 120);
        QWidget* client = form.ClientArea();
        // Edit3 is created before Edit2: only the explicit order puts Edit2 second.
        TEdit first(client, QStringLiteral("Edit1"), {8, 8, 121, 24}, EditFont);
        TEdit third(client, QStringLiteral("Edit3"), {8, 72, 121, 24}, EditFont);
        TEdit second(client, QStringLiteral("Edit2"), {8, 40, 121, 24}, EditFont);
        QWidget::setTabOrder(&first, &second);
        QWidget::setTabOrder(&second, &third);
        // Disabled before the showing, because the first activation is what picks the control. The
        // tab order then gives Edit2, where creation order would give Edit3.
        first.setEnabled(c.FirstEnabled);
        ShowActive(&form);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.Expected);
        if (c.FirstEnabled) {
            QTest::keyClick(&first, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), &second);
        }

        // The third edit is not what a first activation would pick in either case, so finding the
        // focus on it again shows that it was remembered.
        third.setFocus();
        // A second form with a button of its own has to take the focus away, or the return would
        // prove nothing.
        TForm elsewhere(QStringLiteral("Elsewhere"));
        elsewhere.SetClientSize(100, 100);
        TButton button(elsewhere.ClientArea(), QStringLiteral("Button1"), {8, 8, 75, 25}, QStringLiteral("B"));
        ShowActive(&elsewhere);
        ASSERT_EQ(QApplication::focusWidget(), &button);
        ShowActive(&form);
        EXPECT_EQ(QApplication::focusWidget(), &third);
    }
}

}  // namespace
}  // namespace lintaro::platform
