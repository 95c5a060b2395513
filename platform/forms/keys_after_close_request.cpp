/*
 * An application-wide event filter takes key events out of delivery when their press is later than
 * the close request of the window they reach, and queues copies in order. The queue is sent again
 * to the original receivers once the window of its first key has hidden, or just before a later
 * press that is not held. Sent again, the keys pass through the application's other event filters,
 * which can redirect them.
 */
#include "platform/forms/keys_after_close_request.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <set>
#include <vector>

#include "platform/x11/window_manager.h"

namespace lintaro::platform {

namespace {

class THeldKeys : public QObject {
public:
    explicit THeldKeys(QApplication* application) : QObject(application) { application->installEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (Releasing_ || (Held_.empty() && !IsKey(event)) || !receiver->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(receiver)->window();
        // Once the closed window has hidden: after the hiding, as a posted call.
        if (event->type() == QEvent::Hide && receiver == window && !Held_.empty() && Held_.front().Window == window)
            QMetaObject::invokeMethod(this, &THeldKeys::Release, Qt::QueuedConnection);
        if (!IsKey(event)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!Holds(window, key)) {
            // A later key that is not held goes after the held ones (the close was not to be).
            if (key->type() == QEvent::KeyPress) Release();
            return false;
        }
        // The press itself is held: no shortcut of the closing window takes it.
        if (key->type() == QEvent::ShortcutOverride) {
            // Accepting the probe makes Qt deliver the key as an ordinary press, which then comes
            // back here to be queued.
            key->accept();
            return true;
        }
        if (key->type() == QEvent::KeyPress)
            HeldPresses_.insert(key->nativeScanCode());
        else
            HeldPresses_.erase(key->nativeScanCode());
        // Qt owns the event only during this dispatch, so a clone is kept.
        Held_.push_back({receiver, window, std::unique_ptr<QKeyEvent>(key->clone())});
        return true;
    }

private:
    struct THeld {
        QPointer<QObject> Receiver;
        QPointer<QWidget> Window;
        std::unique_ptr<QKeyEvent> Key;
    };

    static bool IsKey(const QEvent* event) {
        return event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress ||
               event->type() == QEvent::KeyRelease;
    }

    bool Holds(QWidget* window, const QKeyEvent* key) const {
        // A release follows its press: if the press went through before the request, so does the
        // release.
        if (key->type() == QEvent::KeyRelease) return HeldPresses_.count(key->nativeScanCode()) != 0;
        if (!window->isVisible() || !window->windowHandle()) return false;
        const quint32 requested = x11::CloseRequestedAt(window->windowHandle());
        const quint32 pressed = x11::KeyPressedAt(key->nativeScanCode());
        // The signed difference survives wrap-around of the 32-bit server time: requested
        // 4294967290 and pressed 4 give 10, so the key is held. Equal times give 0 and it passes.
        return requested != 0 && pressed != 0 && qint32(pressed - requested) > 0;
    }

    void Release() {
        std::vector<THeld> held = std::move(Held_);
        Held_.clear();
        // Lets the resent keys through this filter instead of being queued again.
        Releasing_ = true;
        for (THeld& key : held)
            if (key.Receiver) QCoreApplication::sendEvent(key.Receiver, key.Key.get());
        Releasing_ = false;
    }

    std::vector<THeld> Held_;
    std::set<quint32> HeldPresses_;  // by scan code: their releases are held too
    bool Releasing_ = false;
};

}  // namespace

void HoldKeysPressedAfterCloseRequests() {
    // Becomes null when the application deletes the filter, its child.
    static QPointer<THeldKeys> held;
    if (!held && qApp) held = new THeldKeys(qApp);
}

}  // namespace lintaro::platform
