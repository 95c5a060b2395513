#include "platform/startup/desktop_session.h"

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/startup/qt_platform_plugins.h"
#include "platform/x11/server_probe.h"

namespace lintaro::platform {

namespace {

bool IsSocket(const QByteArray& path) {
    struct stat info {};
    return stat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// The compositor's socket, named as Wayland clients name it; empty when a
// relative name has no runtime folder to be found in.
QByteArray WaylandSocketPath() {
    QByteArray socket = qgetenv("WAYLAND_DISPLAY");
    if (socket.isEmpty()) socket = "wayland-0";
    if (socket.startsWith('/')) return socket;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QByteArray() : runtime + '/' + socket;
}

bool WaylandReachable() {
    const QByteArray socket = WaylandSocketPath();
    return !socket.isEmpty() && IsSocket(socket);
}

// A platform name as QT_QPA_PLATFORM gives it (options after ':' left out, any
// letter case, as Qt takes it).
QByteArray PlatformName(const QByteArray& entry) {
    return entry.split(':').first().toLower();
}

bool DisplayReachable(const QByteArray& name) {
    if (name == "xcb") return x11::ServerAnswers();
    if (name.startsWith("wayland")) return WaylandReachable();
    return true;
}

// Where the display of an X11 ("xcb") or Wayland platform was looked for and
// not found, so that the learner sees which setting to check.
QByteArray DisplayLookedFor(const QByteArray& name) {
    if (name == "xcb") {
        const QByteArray display = qgetenv("DISPLAY");
        return display.isEmpty() ? QByteArray("DISPLAY is not set") : "no X server answers on DISPLAY=" + display;
    }
    const QByteArray socket = WaylandSocketPath();
    return socket.isEmpty() ? QByteArray("no Wayland socket, as XDG_RUNTIME_DIR is not set")
                            : "no Wayland socket at " + socket;
}

// The one line for a desktop that was not found: what was missing, then each
// place looked at, once.
QByteArray NoDesktopMessage(const QByteArray& missing, const QByteArrayList& platforms) {
    QByteArrayList lookedAt;
    for (const QByteArray& name : platforms)
        if (const QByteArray place = DisplayLookedFor(name); !lookedAt.contains(place)) lookedAt.append(place);
    QByteArray message = "Lintaro needs a graphical desktop: " + missing;
    if (!lookedAt.isEmpty()) message += " (" + lookedAt.join("; ") + ")";
    return message;
}

QByteArray MissingPluginMessage(const QByteArray& asked) {
    const QStringList installed = InstalledQtPlatforms();
    QByteArray message = "Lintaro cannot start: Qt has no platform plugin for QT_QPA_PLATFORM=" + asked + " (" +
                         (installed.isEmpty() ? QByteArray("none is installed")
                                              : "installed: " + installed.join(QStringLiteral(", ")).toLocal8Bit()) +
                         ")";
    if (asked.toLower().contains("wayland")) message += "; for Wayland, install qt6-wayland";
    return message;
}

constexpr const char* WaylandPluginMissingMessage =
    "Lintaro cannot start on this Wayland desktop: Qt's Wayland platform plugin is not installed "
    "(install qt6-wayland), and no X server is reachable";

QByteArray StartingPlatform;
QtMessageHandler PreviousHandler = nullptr;

// What Qt says while the platform starts, held back: when the start fails, the
// one line stands alone; when it succeeds, all of it is passed on in order.
struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};
std::mutex HeldMessagesLock;
std::vector<THeldMessage> HeldMessages;

void EndOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        const std::lock_guard lock(HeldMessagesLock);
        HeldMessages.push_back({type, context.category, message});
        return;
    }
    std::fprintf(stderr, "Lintaro cannot start on Qt's platform \"%s\": %s\n", StartingPlatform.constData(),
                 message.section(u'\n', 0, 0).toLocal8Bit().constData());
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

QByteArray ChooseDesktopPlatform() {
    if (const QByteArray chosen = qgetenv("QT_QPA_PLATFORM"); !chosen.isEmpty()) {
        // Qt tries a list separated by ';' in order, going on past a name it
        // has no plugin for and past a plugin that cannot start.
        QByteArrayList unreachable;
        for (const QByteArray& entry : chosen.split(';')) {
            const QByteArray name = PlatformName(entry);
            if (!QtPlatformInstalled(name)) continue;
            if (DisplayReachable(name)) return {};
            unreachable.append(name);
        }
        return unreachable.isEmpty() ? MissingPluginMessage(chosen)
                                     : NoDesktopMessage("no display was found for QT_QPA_PLATFORM=" + chosen, unreachable);
    }
    const bool xServer = x11::ServerAnswers();
    if (xServer && QtPlatformInstalled("xcb")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return {};
    }
    if (WaylandReachable()) {
        if (!QtPlatformInstalled("wayland")) return WaylandPluginMissingMessage;
        qputenv("QT_QPA_PLATFORM", "wayland");
        return {};
    }
    // An X server that Qt has no plugin for was found: only Wayland's place is told.
    return NoDesktopMessage("no X11 or Wayland display was found",
                            xServer ? QByteArrayList{"wayland"} : QByteArrayList{"xcb", "wayland"});
}

void RefuseSessionBusAutolaunch() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    // Where libdbus looks next, before it autolaunches a bus.
    if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); !runtime.isEmpty() && IsSocket(runtime + "/bus"))
        return;
    // Without a bus, the accessibility bridge's first call for the session bus
    // had D-Bus autolaunch one through the X server; with HOME read-only or
    // missing that failed after 3.1 s, all of it on the start-up path. An
    // address of no known kind fails at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

TPlatformStartGuard::TPlatformStartGuard() {
    StartingPlatform = qgetenv("QT_QPA_PLATFORM");
    PreviousHandler = qInstallMessageHandler(EndOnFatalMessage);
}

TPlatformStartGuard::~TPlatformStartGuard() {
    qInstallMessageHandler(PreviousHandler);
    const std::lock_guard lock(HeldMessagesLock);
    for (const THeldMessage& held : HeldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.Category.constData());
        PreviousHandler(held.Type, context, held.Text);
    }
    HeldMessages.clear();
}

}  // namespace lintaro::platform
