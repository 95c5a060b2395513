/*
 * Steers keyboard input and activation to the window that takes over when another closes.
 * HandActivationOn records that window and the closing time in one application-wide event filter,
 * which then redirects keys sent to hidden windows and lets an earlier mouse press choose a
 * different window. The first focus change after a hand-over is checked against the recorded
 * window.
 */
#include "platform/input_across_closing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "platform/window_manager.h"

namespace lintaro::platform {

namespace {

bool IsKeyEvent(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
    }
}

class TInputAcrossClosing : public QObject {
public:
    explicit TInputAcrossClosing(QApplication* application) : QObject(application) {
        application->installEventFilter(this);
        connect(application, &QGuiApplication::focusWindowChanged, this, &TInputAcrossClosing::FocusMoved);
    }

    void HandOn(QWidget* takingOver, quint32 closedAt) {
        TakingOver_ = takingOver;
        HandedAt_ = closedAt;
        // Set before the request, so that a focus change arriving during the call already counts.
        Awaited_ = true;
        x11::ReturnActivation(takingOver->windowHandle(), closedAt);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!TakingOver_ || !TakingOver_->isVisible() || !receiver->isWidgetType()) return false;
        // A modal window shown since then is where the input goes, by Qt's own rules.
        if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != TakingOver_) return false;
        QWidget* window = static_cast<QWidget*>(receiver)->window();
        // Also ends the recursion: a key sent on below passes through this filter again and goes
        // through here.
        if (window == TakingOver_) return false;
        if (IsKeyEvent(event) && !window->isVisible()) {
            QCoreApplication::sendEvent(TakingOver_->focusWidget() ? TakingOver_->focusWidget() : TakingOver_.data(),
                                        event);
            return true;
        }
        // A press stamped 4990 with the closing at 5000 was made before it, so the pressed window
        // takes over; one stamped 5010 changes nothing. The press itself is still delivered.
        if (event->type() == QEvent::MouseButtonPress && HandedAt_ != 0 && window->windowType() != Qt::Popup &&
            window->windowHandle() && static_cast<QMouseEvent*>(event)->timestamp() <= HandedAt_)
            HandOn(window, x11::ServerTimeNow());
        return false;
    }

private:
    void FocusMoved(QWindow* focused) {
        // A null focus window leaves Awaited_ set, so the check waits for the next real one.
        if (!Awaited_ || !focused || !TakingOver_ || !TakingOver_->isVisible() || HandedAt_ == 0) return;
        // Cleared first, so each hand-over is corrected at most once and two windows cannot trade
        // focus endlessly.
        Awaited_ = false;
        if (focused != TakingOver_->windowHandle() && focused->type() != Qt::Popup)
            x11::ReturnActivation(TakingOver_->windowHandle(), x11::ServerTimeNow());
    }

    QPointer<QWidget> TakingOver_;
    quint32 HandedAt_ = 0;
    bool Awaited_ = false;  // the activation handed on has not arrived yet
};

}  // namespace

void HandActivationOn(QWidget* takingOver, quint32 closedAt) {
    // The application owns the filter; the QPointer turns null when it is destroyed, and a later
    // application gets a new one.
    static QPointer<TInputAcrossClosing> filter;
    if (!qApp || !takingOver) return;
    if (!filter) filter = new TInputAcrossClosing(qApp);
    filter->HandOn(takingOver, closedAt);
}

}  // namespace lintaro::platform
