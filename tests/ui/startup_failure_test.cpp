#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <stdexcept>
#include <utility>

#include "platform/startup/application.h"
#include "support/print_to.h"
#include "support/window_input.h"
#include "ui/lesson_form.h"
#include "ui/lesson_windows.h"
#include "ui/shell.h"
#include "ui/unit1.h"

namespace lintaro::ui {

namespace {

// The control whose building throws, with the window it belongs to.
QString FailingWindow;
QString FailingControl;

}  // namespace

// Called where this program's copies of the windows' sources build the
// controls named in tests/ui/CMakeLists.txt.
void InjectedFault(const QString& window, const QString& control) {
    if (window == FailingWindow && control == FailingControl)
        throw std::runtime_error(("Не удалось создать " + window + '.' + control).toStdString());
}

namespace test {
namespace {

using platform::Application;

// Every window shown while it lives, in order: a form by its name, any other
// window by its class; onBox is called with each message box as it shows.
class TShownWindows : public QObject {
public:
    explicit TShownWindows(std::function<void(QMessageBox*)> onBox) : OnBox_(std::move(onBox)) {
        qApp->installEventFilter(this);
    }
    const QStringList& Names() const { return Names_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow()) return false;
        Names_.append(qobject_cast<platform::TForm*>(window) ? window->objectName() : window->metaObject()->className());
        if (auto* box = qobject_cast<QMessageBox*>(window)) OnBox_(box);
        return false;
    }

private:
    std::function<void(QMessageBox*)> OnBox_;
    QStringList Names_;
};

// Presses OK on a box once the program behind it has gone quiet: a turn of
// the loop in which no object outside the box took a queued call. A program
// that keeps posting itself work never has one; after TurnsAtMost turns OK is
// pressed all the same.
class TOkWhenQuiet : public QObject {
public:
    TOkWhenQuiet() { qApp->installEventFilter(this); }
    void Press(QMessageBox* box) {
        Box_ = box;
        NextTurn();
    }
    bool WasQuiet() const { return Quiet_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (Box_ && event->type() == QEvent::MetaCall && !Inside(watched)) ++Calls_;
        return false;
    }

private:
    static constexpr int TurnsAtMost = 50;

    // A call queued now comes after every call the program has queued so far.
    void NextTurn() {
        const int before = Calls_;
        QMetaObject::invokeMethod(
            Box_,
            [this, before] {
                Quiet_ = Calls_ == before;
                if (!Quiet_ && ++Turns_ < TurnsAtMost) {
                    NextTurn();
                    return;
                }
                std::exchange(Box_, nullptr)->button(QMessageBox::Ok)->click();
            },
            Qt::QueuedConnection);
    }
    bool Inside(const QObject* object) const {
        for (; object; object = object->parent())
            if (object == Box_) return true;
        return false;
    }
    QMessageBox* Box_ = nullptr;
    int Calls_ = 0;
    int Turns_ = 0;
    bool Quiet_ = false;
};

// Calls act once, on the turn after the main window first paints: before the
// windows' controls are built after that paint.
class TAtFirstPaint : public QObject {
public:
    explicit TAtFirstPaint(std::function<void()> act) : Act_(std::move(act)) {
        if (Act_) qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == Form1 && Act_) {
            QMetaObject::invokeMethod(this, std::exchange(Act_, nullptr), Qt::QueuedConnection);
            qApp->removeEventFilter(this);
        }
        return false;
    }

private:
    std::function<void()> Act_;
};

void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

struct TFailure {
    const char* Name;
    const char* Window;
    const char* Control;
    std::function<void()> LearnerAtFirstPaint;  // none: the window is built by the program alone
    QStringList Shown;                           // every window that comes up, in order
};

void PrintTo(const TFailure& failure, std::ostream* out) {
    *out << failure.Name;
}

class StartupFailureTest : public ::testing::TestWithParam<TFailure> {
protected:
    void TearDown() override {
        FailingWindow.clear();
        FailingControl.clear();
    }
};

TEST_P(StartupFailureTest, IsShownWithNoWindowBehindAndEndsTheProgramWithStatusOne) {
    const TFailure& failure = GetParam();
    FailingWindow = failure.Window;
    FailingControl = failure.Control;
    const TAtFirstPaint learner(failure.LearnerAtFirstPaint);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList visibleBehind;
    TOkWhenQuiet ok;
    const TShownWindows shown([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window != box && window->isVisible()) visibleBehind.append(window->objectName());
        ok.Press(box);
    });
    int status = 0;
    EXPECT_TRUE(lintaro::test::EndsByItself([&status] { status = CreateWindowsAndRun(); }));
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(status, 1);
    EXPECT_EQ(title, "Lintaro");
    EXPECT_EQ(text, QStringLiteral("Не удалось создать %1.%2.").arg(failure.Window, failure.Control));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(visibleBehind.isEmpty()) << visibleBehind.join(u' ').toStdString();
    EXPECT_TRUE(ok.WasQuiet()) << "the program went on working behind the box";
    EXPECT_EQ(shown.Names(), failure.Shown);
    EXPECT_TRUE(Application->Forms().empty());
    EXPECT_EQ(Form1, nullptr);
}

const QString Box = QStringLiteral("QMessageBox");

INSTANTIATE_TEST_SUITE_P(
    AControlOfEachKindOfWindow, StartupFailureTest,
    ::testing::Values(
        TFailure{"MainWindowAsItIsCreated", "Form1", "Label4", nullptr, {Box}},
        TFailure{"LessonAfterTheFirstPaint", "Form2", "Label1", nullptr, {"Form1", Box}},
        TFailure{"LessonOpenedAtTheFirstPaint", "Form2", "Label1", [] { Click(Form1->Button1); }, {"Form1", Box}},
        TFailure{"CodeTableAfterTheFirstPaint", "Form9", "RTFLabel3", nullptr, {"Form1", Box}},
        TFailure{"CodeTableOpenedAtTheFirstPaint", "Form9", "RTFLabel3",
                 [] {
                     Click(Form1->Button6);
                     Click(LessonWindow(6)->Button1);
                 },
                 {"Form1", "Form7", Box}},
        TFailure{"CodeTableBehindTheAboutBoxOpenedAtTheFirstPaint", "Form9", "RTFLabel3",
                 [] { Form1->N4->trigger(); }, {"Form1", "AboutBox", Box}},
        TFailure{"AboutBoxAfterTheFirstPaint", "AboutBox", "Version", nullptr, {"Form1", Box}},
        TFailure{"AboutBoxOpenedAtTheFirstPaint", "AboutBox", "Version", [] { Form1->N4->trigger(); },
                 {"Form1", Box}}),
    [](const ::testing::TestParamInfo<TFailure>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace test
}  // namespace lintaro::ui
