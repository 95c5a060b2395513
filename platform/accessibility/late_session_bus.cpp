#include "platform/accessibility/late_session_bus.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/accessibility/session_bus_probe.h"

// Qt's table of hooks for tools that follow every object (QHooks, qhooks_p.h).
extern "C" Q_CORE_EXPORT quintptr qtHookData[];

namespace lintaro::platform {
namespace {

// Where the session bus is: its address, or libdbus's place for it in the
// runtime folder; empty with neither.
QByteArray SessionBusAddress() {
    if (const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS"); !address.isEmpty()) return address;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QByteArray() : "unix:path=" + (runtime + "/bus").toPercentEncoding("/.-_*");
}

// Qt 6.4's bridge (QSpiAccessibleBridge) asks for the session bus once, as it
// is built: refused it, it never watches for the accessibility bus, and no
// call of Qt's joins it later. The bridge and the object that keeps its
// connection (DBusConnection) are nobody's children, so they are caught as
// they are built, through the hooks Qt calls for every object made and gone.
// Later, the keeper is handed the accessibility bus's address and the bridge
// is told it is enabled, as the keeper itself tells it once the session bus
// has named the accessibility bus.
struct TBridge {
    QPointer<QObject> Bridge;
    QPointer<QObject> Keeper;
};
TBridge Bridge;

constexpr int AddQObjectHook = 3;
constexpr int RemoveQObjectHook = 4;
using TObjectHook = void (*)(QObject*);

struct TMadeObjects {
    std::mutex Lock;
    std::thread::id Builder;
    std::vector<QObject*> Objects;
    quintptr PreviousAdd = 0;
    quintptr PreviousRemove = 0;
};
TMadeObjects Made;

void NoteMade(QObject* object) {
    if (std::this_thread::get_id() == Made.Builder) {
        const std::lock_guard lock(Made.Lock);
        Made.Objects.push_back(object);
    }
    if (Made.PreviousAdd) reinterpret_cast<TObjectHook>(Made.PreviousAdd)(object);
}

void NoteGone(QObject* object) {
    {
        const std::lock_guard lock(Made.Lock);
        std::erase(Made.Objects, object);
    }
    if (Made.PreviousRemove) reinterpret_cast<TObjectHook>(Made.PreviousRemove)(object);
}

// Builds the bridge (Qt builds it for the first question about accessibility)
// and keeps its two objects.
void BuildBridgeCaught() {
    const bool hooksKnown = qtHookData[0] >= 1 && qtHookData[1] > quintptr(RemoveQObjectHook);
    if (hooksKnown) {
        Made.Builder = std::this_thread::get_id();
        Made.PreviousAdd = std::exchange(qtHookData[AddQObjectHook], reinterpret_cast<quintptr>(&NoteMade));
        Made.PreviousRemove = std::exchange(qtHookData[RemoveQObjectHook], reinterpret_cast<quintptr>(&NoteGone));
    }
    QAccessible::isActive();
    if (!hooksKnown) return;
    qtHookData[AddQObjectHook] = Made.PreviousAdd;
    qtHookData[RemoveQObjectHook] = Made.PreviousRemove;
    const std::lock_guard lock(Made.Lock);
    for (QObject* object : Made.Objects) {
        const QByteArray name = object->metaObject()->className();
        if (name == "QSpiAccessibleBridge") Bridge.Bridge = object;
        if (name == "DBusConnection") Bridge.Keeper = object;
    }
    Made.Objects.clear();
}

// On the GUI thread, the accessibility bus's connection already open under
// the bridge's name for it, so that the keeper takes it at once.
void JoinAccessibilityBus(const QString& address) {
    if (!Bridge.Bridge || !Bridge.Keeper) return;
    if (QMetaObject::invokeMethod(Bridge.Keeper, "connectA11yBus", Q_ARG(QString, address)))
        QMetaObject::invokeMethod(Bridge.Bridge, "enabledChanged", Q_ARG(bool, true));
}

// On the asking thread, once the session bus has answered: asks it for the
// accessibility bus and opens that, the waits all off the GUI thread.
void FindAccessibilityBus(const QByteArray& sessionAddress) {
    const QString sessionName = QStringLiteral("lintaro-late-session");
    QString address;
    {
        const QDBusConnection session = QDBusConnection::connectToBus(QString::fromLocal8Bit(sessionAddress), sessionName);
        const QDBusMessage reply = session.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
            QStringLiteral("GetAddress")));
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            address = reply.arguments().constFirst().toString();
    }
    QDBusConnection::disconnectFromBus(sessionName);
    if (address.isEmpty() || !QDBusConnection::connectToBus(address, QStringLiteral("a11y")).isConnected()) return;
    QMetaObject::invokeMethod(qApp, [address] { JoinAccessibilityBus(address); }, Qt::QueuedConnection);
}

}  // namespace

void BuildBridgeWithoutWaiting() {
    const QByteArray address = SessionBusAddress();
    if (!qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS") ||
        SessionBusAnswersSoon([address] { FindAccessibilityBus(address); })) {
        QAccessible::isActive();
        return;
    }
    std::fprintf(stderr, "Lintaro: the session bus (%s) does not answer; screen readers reach the program once it does\n",
                 address.constData());
    // An address of no known kind fails at once, and Qt keeps that answer.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    BuildBridgeCaught();
}

}  // namespace lintaro::platform
