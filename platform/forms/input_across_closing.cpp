#include "platform/forms/input_across_closing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <map>

#include "platform/x11/window_manager.h"

namespace lintaro::platform {

namespace {

// A key's press, or Qt's probe whether a press is a shortcut; its release is handled apart.
bool IsKeyPressOrShortcutProbe(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
    }
}

// A modifier pressed alone: the Alt of the Alt+F4 that closed the window, whose
// press can reach the program after the close request. Handed on, Alt would
// put the menu bar of the window taking over into keyboard mode. The keys
// pressed with a modifier carry it themselves.
bool IsModifier(const QEvent* event) {
    switch (static_cast<const QKeyEvent*>(event)->key()) {
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Control:
        case Qt::Key_Shift:
        case Qt::Key_Meta:
            return true;
        default:
            return false;
    }
}

// The widget that has the keyboard once the window is active: its focus widget,
// or, where it has none (its focused button was disabled), the one Qt gives the
// focus to as it activates the window, the first in the focus chain that Tab reaches.
QWidget* KeyboardOnActivation(QWidget* window) {
    if (QWidget* focused = window->focusWidget()) return focused;
    for (QWidget* next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain())
        if (window->isAncestorOf(next) && next->isEnabled() && next->isVisibleTo(window) &&
            (next->focusPolicy() & Qt::TabFocus))
            return next;
    return window;
}

class TInputAcrossClosing : public QObject {
public:
    explicit TInputAcrossClosing(QApplication* application) : QObject(application) {
        application->installEventFilter(this);
        connect(application, &QGuiApplication::focusWindowChanged, this, &TInputAcrossClosing::FocusMoved);
    }

    void HandOn(QWidget* takingOver, quint32 closedAt, quint32 requestedAt) {
        TakingOver_ = takingOver;
        HandedAt_ = closedAt;
        RequestedAt_ = requestedAt;
        Awaited_ = true;
        x11::ReturnActivation(takingOver->windowHandle(), closedAt);
    }

    // The program itself shows and activates a window: what the learner does next is meant for it.
    void Shown(QWidget* window) {
        TakingOver_ = window;
        Awaited_ = Reclaiming_ = false;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!receiver->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(receiver)->window();
        // A key's release goes where its press went.
        if (event->type() == QEvent::KeyRelease) {
            const auto pressed = Redirected_.find(static_cast<QKeyEvent*>(event)->nativeScanCode());
            if (pressed == Redirected_.end()) return false;
            QPointer<QWidget> target = pressed->second;
            Redirected_.erase(pressed);
            if (!target || target->window() == window) return false;
            QCoreApplication::sendEvent(target, event);
            return true;
        }
        if (!TakingOver_ || !TakingOver_->isVisible() || window == TakingOver_) return false;
        // A modal window shown since then is where the input goes, by Qt's own rules.
        if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != TakingOver_) return false;
        if (event->type() == QEvent::MouseButtonPress) Reclaiming_ = false;
        if (IsKeyPressOrShortcutProbe(event) && !IsModifier(event) && (!window->isVisible() || Reclaiming_)) {
            QWidget* target = KeyboardOnActivation(TakingOver_);
            if (event->type() == QEvent::KeyPress) Redirected_[static_cast<QKeyEvent*>(event)->nativeScanCode()] = target;
            QCoreApplication::sendEvent(target, event);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress && HandedAt_ != 0 && window->windowType() != Qt::Popup &&
            window->windowHandle() && static_cast<QMouseEvent*>(event)->timestamp() <= HandedAt_) {
            const quint32 now = x11::ServerTimeNow();
            HandOn(window, now, now);
        }
        return false;
    }

private:
    void FocusMoved(QWindow* focused) {
        Reclaiming_ = false;
        if (!Awaited_ || !focused || !TakingOver_ || !TakingOver_->isVisible() || HandedAt_ == 0) return;
        Awaited_ = false;
        if (focused == TakingOver_->windowHandle() || focused->type() == Qt::Popup) return;
        // The window manager gave the focus on a click of the learner's: the
        // click's own press reaches the program after this focus change.
        if (x11::PointerPressedAfter(RequestedAt_)) {
            if (QWidget* clicked = QWidget::find(focused->winId())) TakingOver_ = clicked;
            return;
        }
        x11::ReturnActivation(TakingOver_->windowHandle(), x11::ServerTimeNow());
        Reclaiming_ = true;
    }

    QPointer<QWidget> TakingOver_;
    quint32 HandedAt_ = 0;
    quint32 RequestedAt_ = 0;  // the learner's input that closed the window, or HandedAt_
    bool Awaited_ = false;  // the activation handed on has not arrived yet
    // Asked once more, until the focus moves again: the keys the window the
    // window manager picked gets meanwhile are the learner's for takingOver.
    bool Reclaiming_ = false;
    std::map<quint32, QPointer<QWidget>> Redirected_;  // keys pressed and not yet released, by scan code
};

TInputAcrossClosing* Filter() {
    static QPointer<TInputAcrossClosing> filter;
    if (!filter && qApp) filter = new TInputAcrossClosing(qApp);
    return filter;
}

}  // namespace

void HandActivationOn(QWidget* takingOver, quint32 closedAt) {
    const quint32 requested = x11::LastInputTime();
    TInputAcrossClosing* filter = Filter();
    if (!filter || !takingOver) return;
    filter->HandOn(takingOver, closedAt, requested != 0 && requested <= closedAt ? requested : closedAt);
}

void ShownAndActivated(QWidget* window) {
    if (TInputAcrossClosing* filter = Filter()) filter->Shown(window);
}

}  // namespace lintaro::platform
