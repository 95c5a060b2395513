/*
 * Queues a run's actions as closures and plays them from the event loop, one at a time. Each step
 * is handed a continuation and ends by calling it, from a timer, straight away, or through the
 * meter once a frame has gone out. Queueing sends no input, so positions and conditions are worked
 * out when a step runs, not when it is added. A measured step arms the meter first, sends its
 * input after, and leaves a watchdog timer behind.
 */
#include "script.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "x_traffic.h"

namespace {

constexpr int PollMs = 5;
constexpr int TimeoutMs = 10000;
constexpr int PressMs = 60;      // a button held as briefly as a quick click holds it
constexpr int PointMs = 120;     // between the pointer's arrival and the press
constexpr int SettleMs = 200;    // between a result and the next action
// Five tries at this interval last as long as TimeoutMs: Alt+F4 goes out at about 0, 2, 4, 6 and 8
// s, and the last try is judged at 10 s.
constexpr int CloseRetryMs = 2000;
constexpr xcb_keysym_t AltL = 0xffe9, F4 = 0xffc1, ShiftL = 0xffe1;

// A widget never shown has no window handle, and with no window focused focusWindow() is null too;
// without the handle test the two nulls would compare equal and count as active.
bool IsActive(QWidget* window) {
    return window && window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle();
}

}  // namespace

TScript::TScript(TShowingMeter& meter, TXTestInput& input) : Meter_(meter), Input_(input) {}

void TScript::Start() {
    // The timer holds the first step back until the loop runs, so Start may come before exec(); an
    // exit() called earlier than that would have no effect.
    QTimer::singleShot(0, this, [this] { RunFrom(0); });
}

void TScript::RunFrom(std::size_t index) {
    if (index == Steps_.size()) {
        QCoreApplication::exit(0);
        return;
    }
    // The next step starts from a fresh timer rather than inside the continuation: the caller's
    // stack unwinds first, and a long script does not nest ever deeper.
    Steps_[index]([this, index] { QTimer::singleShot(0, this, [this, index] { RunFrom(index + 1); }); });
}

void TScript::Fail(const QString& what) {
    std::fprintf(stderr, "latency: timed out waiting for %s\n", qPrintable(what));
    std::exit(3);
}

void TScript::Then(TStep step) {
    // Appending from inside a running step could reallocate the vector and move the closure being
    // run, so the script is laid out before Start.
    Steps_.push_back(std::move(step));
}

void TScript::Pause(int milliseconds) {
    Then([this, milliseconds](TNext next) { QTimer::singleShot(milliseconds, this, next); });
}

void TScript::WaitFor(QString what, std::function<bool()> condition, bool everyTurn) {
    Then([this, what, condition, everyTurn](TNext next) {
        auto* poll = new QTimer(this);
        const std::int64_t deadline = latency::NowNs() + std::int64_t(TimeoutMs) * 1000000;
        QObject::connect(poll, &QTimer::timeout, this, [poll, what, condition, next, deadline] {
            // The condition is tested before the deadline, so one that turns true on the last tick
            // still passes. Deletion is deferred because this closure, which holds next, belongs
            // to the timer's connection; stop() keeps it from firing again meanwhile.
            if (condition()) {
                poll->deleteLater();
                poll->stop();
                next();
            } else if (latency::NowNs() > deadline) {
                Fail(what);
            }
        });
        poll->start(everyTurn ? 0 : PollMs);
    });
}

void TScript::WaitUntilActive(const TWidgetOf& window) {
    WaitFor(QStringLiteral("a window to become active"), [window] { return IsActive(window()); });
}

void TScript::WaitForFirstFrameAndActive(const TWidgetOf& window) {
    WaitFor(QStringLiteral("the first window's first frame, active"),
            [this, window] { return Meter_.FirstFrameNs() != 0 && IsActive(window()); }, true);
}

void TScript::ReportSlicesAfterFirstFrame(QString label, int milliseconds) {
    WaitFor(QStringLiteral("the first window's first frame"), [this] { return Meter_.FirstFrameNs() != 0; });
    Then([this, label, milliseconds](TNext next) {
        const std::int64_t end = Meter_.FirstFrameNs() + std::int64_t(milliseconds) * 1000000;
        // The span counts from the frame, not from this step: with 1000 ms asked for and 8 ms
        // already gone, the timer gets about 992. The max keeps a late start from giving a
        // negative interval.
        QTimer::singleShot(int(std::max<std::int64_t>(0, end - latency::NowNs()) / 1000000), this, [label, next] {
            std::printf("slice\t%s\t%.3f\n", qPrintable(label), latency::LongestSliceMs());
            std::fflush(stdout);
            next();
        });
    });
}

void TScript::PressShift() {
    // Measured by the real-desktop suite: on a fresh server openbox missed a
    // first Alt+F4 in 4 of 24 sessions, and none once a key had been pressed.
    Then([this](TNext next) {
        Input_.Tap({ShiftL});
        next();
    });
}

std::function<QPoint()> TScript::CentreOf(TWidgetOf control) {
    return [control] {
        QWidget* widget = control();
        return widget->mapToGlobal(widget->rect().center());
    };
}

// The button is still down when release is called, so each release closure has to let it go as
// well as see that next is called.
void TScript::Press(std::function<QPoint()> point, std::function<void(TNext)> release) {
    Then([this, point, release](TNext next) {
        Input_.MoveTo(point());
        QTimer::singleShot(PointMs, this, [this, release, next] {
            Input_.PressButton();
            QTimer::singleShot(PressMs, this, [release, next] { release(next); });
        });
    });
}

void TScript::Click(std::function<QPoint()> point) {
    Press(std::move(point), [this](TNext next) {
        Input_.ReleaseButton();
        next();
    });
}

void TScript::MeasuredClick(QString label, std::function<QPoint()> point, QWidget* opened) {
    Press(std::move(point), [this, label, opened](TNext next) {
        // Armed between press and release: the meter ignores a release that arrived before arming,
        // and the time the button is held stays out of the figure.
        Meter_.Arm(label, TShowingMeter::TTrigger::ButtonRelease, opened, true,
                   [this, next] { QTimer::singleShot(SettleMs, this, next); });
        Input_.ReleaseButton();
        FailUnmeasured(label);
    });
}

void TScript::MeasuredKey(QString label, xcb_keysym_t key, QWidget* opened) {
    Then([this, label, key, opened](TNext next) {
        Meter_.Arm(label, TShowingMeter::TTrigger::KeyRelease, opened, true,
                   [this, next] { QTimer::singleShot(SettleMs, this, next); });
        // Needs the first frame to have been sent already; with FirstFrameNs() still 0 this would
        // print the clock's own reading.
        std::printf("typed\t%s\t%.3f\n", qPrintable(label), double(latency::NowNs() - Meter_.FirstFrameNs()) / 1e6);
        std::fflush(stdout);
        Input_.Tap({key});
        FailUnmeasured(label);
    });
}

void TScript::FailUnmeasured(const QString& label) {
    // The arm number ties this timer to one measurement, so it must be called after Arm. If it was
    // 3 here and is 4 when the timer fires, a later measurement is running and is left alone.
    QTimer::singleShot(TimeoutMs, this, [this, label, arm = Meter_.Arms()] {
        if (Meter_.Arms() != arm || !Meter_.Measuring()) return;
        Fail(label + (Meter_.Triggered() ? QStringLiteral(": its frame") : QStringLiteral(": its input event")));
    });
}

void TScript::Close(const TWidgetOf& window) {
    WaitUntilActive(window);
    Then([this, window](TNext next) {
        TapAltF4(1);
        next();
    });
    WaitFor(QStringLiteral("a closed window to hide"), [window] { return !window()->isVisible(); });
    Pause(SettleMs);
}

void TScript::MeasuredClose(QString label, const TWidgetOf& window, QWidget* repainted) {
    WaitUntilActive(window);
    Then([this, label, repainted](TNext next) {
        // The repainted window is already on the screen, hence opening is false. Its frame may go
        // out before or after the closed window hides, so hiding is awaited separately and the
        // settling pause follows that.
        Meter_.Arm(label, TShowingMeter::TTrigger::DeleteWindow, repainted, false, next);
        TapAltF4(1);
        FailUnmeasured(label);
    });
    WaitFor(QStringLiteral("a closed window to hide"), [window] { return !window()->isVisible(); });
    Pause(SettleMs);
}

// The window manager takes Alt+F4 from the server's queue; now and then the
// first press is lost, so it is pressed again unless a close request has come
// since (pressed twice, the second would close the next window). One check
// later, not a poll: nothing polls while a close is measured.
void TScript::TapAltF4(int attempt) {
    const std::int64_t tapped = latency::NowNs();
    Input_.Tap({AltL, F4});
    QTimer::singleShot(CloseRetryMs, this, [this, attempt, tapped] {
        if (latency::LastDeleteWindowArrival() > tapped) return;
        if (attempt == 5) Fail(QStringLiteral("a window to close on Alt+F4"));
        TapAltF4(attempt + 1);
    });
}
