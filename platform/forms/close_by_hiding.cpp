/*
 * Filters the native window's close event and puts the question to the widget instead, so that an
 * accepted close ends in hide().
 */
#include "platform/forms/close_by_hiding.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace lintaro::platform {

namespace {

class TCloseByHiding : public QObject {
public:
    // The native window owns the filter, so a recreated window needs a new one.
    TCloseByHiding(QWidget* widget, QWindow* window) : QObject(window), Widget_(widget) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close || !Widget_) return false;
        // Starts out accepted; a handler refuses by ignoring it.
        QCloseEvent close;
        QCoreApplication::sendEvent(Widget_, &close);
        // Widget_ is tested again because a handler may have deleted the widget.
        if (close.isAccepted() && Widget_) Widget_->hide();
        event->setAccepted(close.isAccepted());
        return true;
    }

private:
    QPointer<QWidget> Widget_;
};

}  // namespace

void CloseByHiding(QWidget* widget) {
    QWindow* window = widget->windowHandle();
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb") || window->findChild<TCloseByHiding*>(QString(), Qt::FindDirectChildrenOnly)) return;
    new TCloseByHiding(widget, window);
}

}  // namespace lintaro::platform
