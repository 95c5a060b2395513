/*
 * Times one showing at a time, from the arrival of an X event to the sending of the target
 * window's frame. Arm sets the trigger, the native filter recognises it, the Qt event filter
 * stamps the stages between, and the frame callback leads to Finish, which prints the line and
 * calls done. State_ decides which filter is listening. Apart from this, the first window's first
 * frame is recorded once.
 */
#include "showing_meter.h"

#include <QCoreApplication>
#include <QPlatformSurfaceEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <xcb/xcb.h>

TShowingMeter::TShowingMeter() {
    QCoreApplication::instance()->installNativeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
}

TShowingMeter::~TShowingMeter() {
    // A frame still expected would call back into this object after it is gone.
    latency::CancelFrame();
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
        application->removeEventFilter(this);
    }
}

void TShowingMeter::Arm(QString label, TTrigger trigger, QWidget* target, bool opening, std::function<void()> done) {
    Label_ = std::move(label);
    Trigger_ = trigger;
    Target_ = target;
    Opening_ = opening;
    Done_ = std::move(done);
    // Zero stands for a stage not reached, and Finish prints it as -1.
    ArrivalNs_ = DispatchNs_ = ShowNs_ = PaintNs_ = SurfaceNs_ = 0;
    ArmedNs_ = latency::NowNs();
    State_ = TState::WaitingForTrigger;
    ++Arms_;
}

bool TShowingMeter::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (State_ != TState::WaitingForTrigger || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    std::int64_t arrival = 0;
    if (Trigger_ == TTrigger::ButtonRelease && latency::IsButtonRelease(event))
        arrival = latency::LastButtonReleaseArrival();
    else if (Trigger_ == TTrigger::KeyRelease && latency::IsKeyRelease(event))
        arrival = latency::LastKeyReleaseArrival();
    else if (Trigger_ == TTrigger::DeleteWindow && latency::IsDeleteWindow(event))
        arrival = latency::LastDeleteWindowArrival();
    // Turns away both an event that did not match, whose arrival is still 0, and one received
    // before arming but dispatched after it.
    if (arrival <= ArmedNs_) return false;
    DispatchNs_ = latency::NowNs();
    ArrivalNs_ = arrival;
    WaitsAtDispatch_ = latency::ReplyWaitsSoFar();
    latency::TraceWaits(true);
    State_ = TState::WaitingForFrame;
    // A window being opened may have no native window yet, so its frame is expected from its Show
    // event instead.
    if (!Opening_) Expect();
    return false;
}

void TShowingMeter::Expect() {
    latency::ExpectFrame(xcb_window_t(Target_->internalWinId()), [this](std::int64_t sentNs) {
        // The round trips up to the frame: the meter's own turn comes later.
        const latency::TReplyWaits waits = latency::ReplyWaitsSoFar();
        latency::TraceWaits(false);
        // Finish waits for the event loop because it calls done, which may start further work that
        // does not belong inside the send.
        QTimer::singleShot(0, this, [this, sentNs, waits] { Finish(sentNs, waits); });
    });
}

bool TShowingMeter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && FirstWindow_ && watched == FirstWindow_) {
        latency::ExpectFrame(xcb_window_t(FirstWindow_->internalWinId()), [this](std::int64_t sentNs) {
            FirstFrameNs_ = sentNs;
            latency::WatchSlices();
        });
        // Cleared so that a later hide and show cannot overwrite the first frame's time.
        FirstWindow_ = nullptr;
    }
    if (State_ != TState::WaitingForFrame || !Target_) return false;
    switch (event->type()) {
        case QEvent::PlatformSurface:
            if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                    QPlatformSurfaceEvent::SurfaceCreated &&
                watched == Target_->windowHandle() && SurfaceNs_ == 0)
                SurfaceNs_ = latency::NowNs();
            break;
        case QEvent::Show:
            if (watched == Target_ && ShowNs_ == 0) {
                ShowNs_ = latency::NowNs();
                if (Opening_) Expect();
            }
            break;
        case QEvent::Paint:
            // Children count too, since window() leads to their top-level widget; a target that is
            // itself a child would never match.
            if (PaintNs_ == 0 && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == Target_ &&
                (!Opening_ || ShowNs_ != 0))
                PaintNs_ = latency::NowNs();
            break;
        default:
            break;
    }
    return false;
}

void TShowingMeter::Finish(std::int64_t sentNs, latency::TReplyWaits waits) {
    // With an arrival at 2,000,000 ns, a stage at 7,500,000 ns gives 5.5.
    const auto ms = [this](std::int64_t at) { return at ? double(at - ArrivalNs_) / 1e6 : -1.0; };
    std::printf("showing\t%s\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%.3f\n", qPrintable(Label_), ms(sentNs),
                ms(DispatchNs_), ms(SurfaceNs_), ms(ShowNs_), ms(PaintNs_), ms(sentNs),
                waits.Count - WaitsAtDispatch_.Count, double(waits.InsideNs - WaitsAtDispatch_.InsideNs) / 1e6);
    std::fflush(stdout);
    // Idle is set and Done_ emptied before the call, because done may arm the next measurement,
    // which would otherwise be wiped out.
    State_ = TState::Idle;
    if (auto done = std::exchange(Done_, nullptr)) done();
}
