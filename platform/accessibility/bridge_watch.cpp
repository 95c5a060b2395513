#include "platform/accessibility/bridge_watch.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>

namespace lintaro::platform {
namespace {

// Qt 6.4's bridge asks the registry which events have listeners, then
// subscribes to news of listeners registered later; one registered in between
// (0.4 to 10 ms) is never learned, and no event it wants is ever sent to it.
// Asked once more after that subscription is in place, the registry names
// every listener registered before; later ones reach the subscription.
void RefreshRegisteredListeners() {
    // The bridge's object on its own connection to the accessibility bus.
    QObject* bridge = QDBusConnection(QStringLiteral("a11y")).objectRegisteredAt(QStringLiteral("/org/a11y/atspi/accessible"));
    if (bridge)
        QMetaObject::invokeMethod(bridge, "eventListenerRegistered", Q_ARG(QString, QString()), Q_ARG(QString, QString()));
}

// The bridge is made active before it subscribes; the refresh waits until
// the loop is back, after the bridge has set itself up.
class TBridgeWatch final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active) QMetaObject::invokeMethod(qApp, RefreshRegisteredListeners, Qt::QueuedConnection);
    }
};

}  // namespace

void WatchBridgeActivation() {
    static TBridgeWatch bridgeWatch;
    QAccessible::installActivationObserver(&bridgeWatch);
    if (QAccessible::isActive()) bridgeWatch.accessibilityActiveChanged(true);
}

}  // namespace lintaro::platform
