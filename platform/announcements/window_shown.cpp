#include "platform/announcements/window_shown.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QList>
#include <QWidget>

namespace lintaro::platform {
namespace {

// One AT-SPI state change, sent as Qt's bridge sends its own.
void SendStateChange(const QDBusConnection& bus, QAccessibleInterface* iface, const QString& state) {
    QDBusMessage message = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(iface)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    message.setArguments({state, 1, 0, QVariant::fromValue(QDBusVariant(0)), QVariantMap()});
    bus.send(message);
}

}  // namespace

// Qt reports a window's showing with "showing" for the window alone: no
// "visible", and nothing for its controls. A reader that learned of them while
// the window was hidden (a window built hidden whose labels took their texts
// then) keeps them as not visible: Orca logged "is not showing and visible"
// for the About box and the lessons' task lines, and flat review skipped them.
void ReportShown(QWidget* window) {
    if (!QAccessible::isActive()) return;
    const QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) return;
    QList<QWidget*> shown{window};
    shown += window->findChildren<QWidget*>();
    for (QWidget* widget : shown) {
        if (!widget->isVisible()) continue;
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget)) {
            SendStateChange(bus, iface, QStringLiteral("showing"));
            SendStateChange(bus, iface, QStringLiteral("visible"));
        }
    }
}

}  // namespace lintaro::platform
