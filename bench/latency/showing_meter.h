#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "x_traffic.h"

// Times one showing at a time, from the input event's arrival in the process
// to the first frame of the target window sent to the X server, and prints it
// as one tab-separated line:
//   showing  label  total  dispatch  native  shown  paint  frame  waits  inside
// (milliseconds from the arrival, except waits, a count): when the GUI thread
// took the event, when the target's native window was created (- when it
// already existed), when the target was shown, when its first Paint event
// came, when the frame was sent; the reply waits (round trips) from the event's
// dispatch to the frame, and the time spent inside them.
class TShowingMeter : public QObject, public QAbstractNativeEventFilter {
public:
    enum class TTrigger { ButtonRelease, KeyRelease, DeleteWindow };

    TShowingMeter();
    ~TShowingMeter() override;

    // The next trigger event starts the measurement of label; the frame ends it,
    // then done runs (from the event loop). With an opening, target's first frame
    // after its Show event counts; otherwise its first frame after the trigger.
    void Arm(QString label, TTrigger trigger, QWidget* target, bool opening, std::function<void()> done);
    bool Triggered() const { return State_ != TState::WaitingForTrigger; }
    bool Measuring() const { return State_ != TState::Idle; }
    int Arms() const { return Arms_; }  // how many measurements were armed so far

    // Once window (shown by the program, not by input) has sent its first frame,
    // watches the event loop's slices from there (x_traffic.h).
    void WatchFirstFrame(QWidget* window) { FirstWindow_ = window; }
    std::int64_t FirstFrameNs() const { return FirstFrameNs_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TState { Idle, WaitingForTrigger, WaitingForFrame };
    void Expect();
    void Finish(std::int64_t sentNs, latency::TReplyWaits waits);
    TState State_ = TState::Idle;
    int Arms_ = 0;
    QString Label_;
    TTrigger Trigger_ = TTrigger::ButtonRelease;
    QPointer<QWidget> Target_;
    bool Opening_ = false;
    std::function<void()> Done_;
    std::int64_t ArmedNs_ = 0, ArrivalNs_ = 0, DispatchNs_ = 0, ShowNs_ = 0, PaintNs_ = 0, SurfaceNs_ = 0;
    latency::TReplyWaits WaitsAtDispatch_;
    QPointer<QWidget> FirstWindow_;
    std::int64_t FirstFrameNs_ = 0;
};
