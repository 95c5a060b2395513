/*
 * Polls every 5 ms for an active modal window and passes the first one to the callback. Later
 * polls wait for that window to go away. If it outlasts the limit, the test fails and the window
 * is closed.
 */
#include "support/modal_watch.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/forms/form.h"

namespace lintaro::test {

TModalWatch::TModalWatch(std::function<void(QWidget*)> onModal, std::chrono::milliseconds limit)
    : OnModal_(std::move(onModal)), Limit_(limit) {
    QObject::connect(&Poll_, &QTimer::timeout, [this] { Poll(); });
    Poll_.start(5);
}

void TModalWatch::Poll() {
    if (!Seen_) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        Seen_ = true;
        Modal_ = modal;
        OnModal_(modal);
        SinceHandled_.start();
        return;
    }
    // The QPointer turns null when the window is deleted, so a deleted window ends the watch just
    // as a hidden one does.
    if (!Modal_ || !Modal_->isVisible()) {
        Poll_.stop();
        return;
    }
    if (SinceHandled_.elapsed() < Limit_.count()) return;
    Poll_.stop();
    ADD_FAILURE() << "the modal window " << Modal_->objectName().toStdString() << " was still open "
                  << Limit_.count() << " ms after it was handled";
    // A close handler could keep the window open; without one, closing ends the showing.
    if (auto* form = qobject_cast<platform::TForm*>(Modal_.data())) form->OnClose = nullptr;
    Modal_->close();
}

}  // namespace lintaro::test
