/*
 * Throws from a click handler, from an object's event handling and from a close handler, then
 * checks the message shown and that the program carries on. The rule for the message's ending is
 * tested directly first and then seen again in the box. The box is modal and holds up its caller
 * until it is closed, so a watch must be in place before the exception is thrown; it copies what
 * the box shows and presses OK.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "platform/controls/controls.h"
#include "platform/startup/application.h"
#include "support/modal_watch.h"
#include "support/print_to.h"
#include "support/window_input.h"

namespace lintaro::platform {
namespace {

using test::ShowActive;
using test::TModalWatch;

// The rule compares the last character's code with that of the full stop, 46. '?' is 63, so "Why?"
// becomes "Why?.", while '!' is 33 and ')' is 41, so those messages stay as they are. Letters,
// digits and the colon lie above it too, and an empty message stays empty.
TEST(ExceptionText, FullStopFollowsEveryLastCharacterAboveTheFullStop) {
    const struct {
        const char* Message;
        const char* Shown;
    } cases[] = {
        {"", ""},
        {"Ошибка", "Ошибка."},
        {"Invalid value", "Invalid value."},
        {"Code 7", "Code 7."},
        {"Reason:", "Reason:."},
        {"Why?", "Why?."},
        {"a/b", "a/b."},  // '/' is the first code above '.'
        {"Done.", "Done."},
        {"Done!", "Done!"},
        {"List,", "List,"},
        {"Dash-", "Dash-"},
        {"Blank ", "Blank "},
        {"(closed)", "(closed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        EXPECT_EQ(TApplication::ExceptionText(QString::fromUtf8(c.Message)), QString::fromUtf8(c.Shown));
    }
}

// What the exception box showed, read while it was open.
struct TShownBox {
    QString Title, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
};

class ExceptionGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->SetTitle(QStringLiteral("Lintaro"));
        Form.SetClientSize(200, 100);
        // This second button shows whether clicks are still handled after the other one has
        // thrown.
        Counting.OnClick = [this] { ++Counted; };
        ShowActive(&Form);
    }

    // Clicks Throwing with a real mouse click; the box, if one opens, is read and closed with OK.
    std::optional<TShownBox> ClickThrowing() {
        // Stays empty if no message box opens, which is how a caller sees that an exception was
        // swallowed.
        std::optional<TShownBox> shown;
        TModalWatch watch([&shown](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            shown = TShownBox{box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(&Throwing, Qt::LeftButton);  // the box, if any, is shown and closed inside
        return shown;
    }

    // Form must be declared before the buttons, whose initializers use its client area. Members
    // are destroyed in reverse order, so the buttons also go before the form.
    TForm Form{QStringLiteral("Form")};
    TButton Throwing{Form.ClientArea(), QStringLiteral("Button1"), {8, 8, 75, 25}, QStringLiteral("Throw")};
    TButton Counting{Form.ClientArea(), QStringLiteral("Button2"), {8, 40, 75, 25}, QStringLiteral("Count")};
    int Counted = 0;
};

TEST_F(ExceptionGuardTest, ExceptionFromAClickIsShownAndTheLoopGoesOn) {
    const struct {
        const char* Message;
        const char* Shown;
    } cases[] = {
        {"Деление на ноль", "Деление на ноль."},
        {"Already a sentence.", "Already a sentence."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        // Must stay false: the throw leaves the handler at once, and the guard must not resume it.
        bool handlerFinished = false;
        Throwing.OnClick = [&] {
            throw std::runtime_error(c.Message);
            handlerFinished = true;
        };
        const std::optional<TShownBox> box = ClickThrowing();
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->Title, "Lintaro");
        EXPECT_EQ(box->Text, QString::fromUtf8(c.Shown));
        EXPECT_EQ(box->Icon, QMessageBox::Critical);
        EXPECT_EQ(box->Buttons, QMessageBox::Ok);
        EXPECT_FALSE(handlerFinished);

        // Counted adds up over the cases, so the check is against the value just before this
        // click.
        const int before = Counted;
        QTest::mouseClick(&Counting, Qt::LeftButton);
        EXPECT_EQ(Counted, before + 1);
        EXPECT_TRUE(Form.isVisible());
    }
}

TEST_F(ExceptionGuardTest, AbortIsSwallowedWithoutABox) {
    // Shows that the handler really ran, so that a missing box cannot be put down to a missed
    // click.
    bool reached = false;
    Throwing.OnClick = [&] {
        reached = true;
        throw EAbort();
    };
    EXPECT_FALSE(ClickThrowing().has_value());
    EXPECT_TRUE(reached);
    QTest::mouseClick(&Counting, Qt::LeftButton);
    EXPECT_EQ(Counted, 1);
}

// Throws from its own event handling, which no platform handler call wraps.
struct TThrowingReceiver : QObject {
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::runtime_error("Сбой в обработке события");
        // The queued call in the test below reaches this object through event() as well, so events
        // other than User must go on to QObject or that call would never run.
        return QObject::event(event);
    }
};

TEST_F(ExceptionGuardTest, ExceptionEscapingAnyEventIsCaughtAroundThatEvent) {
    std::optional<QString> text;
    TModalWatch watch([&text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    TThrowingReceiver receiver;
    // Posted events of equal priority are delivered in the order of posting, so the throwing event
    // comes first. Once the queued call has run, the exception has been dealt with and the loop
    // has gone on to the next event.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    bool nextEventRan = false;
    QMetaObject::invokeMethod(&receiver, [&nextEventRan] { nextEventRan = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&nextEventRan] { return nextEventRan; }));
    EXPECT_EQ(text, "Сбой в обработке события.");
}

// The exception has to be shown like one from a click, and the closing must not go through: the
// form is still visible afterwards.
TEST_F(ExceptionGuardTest, CloseHandlerThatThrowsLeavesTheFormOpen) {
    Form.OnClose = [](TForm*, TCloseAction&) { throw std::runtime_error("Нельзя закрыть"); };
    // Empty until a box has been read, so the comparison below also fails if no box opened.
    std::optional<QString> text;
    TModalWatch watch([&text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    test::CloseAsTheWindowManagerDoes(&Form);
    EXPECT_EQ(text, "Нельзя закрыть.");
    EXPECT_TRUE(Form.isVisible());
}

}  // namespace
}  // namespace lintaro::platform
