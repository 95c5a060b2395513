/*
 * Checks whether the display servers named by the environment can be reached, and records the
 * choice in QT_QPA_PLATFORM for Qt to read at startup. A value already set there is only tested,
 * entry by entry, and is not rewritten.
 */
#include "platform/desktop_session.h"

#include <QByteArray>
#include <QList>
#include <sys/stat.h>
#include <xcb/xcb.h>

namespace lintaro::platform {

namespace {

bool XServerReachable() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    // xcb_connect returns an object even when it fails, so the error is read from it and it is
    // disconnected either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

// The compositor's socket, named as Wayland clients name it.
bool WaylandReachable() {
    QByteArray socket = qgetenv("WAYLAND_DISPLAY");
    if (socket.isEmpty()) socket = "wayland-0";
    // An absolute name is used as it stands; wayland-0 under /run/user/1000 becomes
    // /run/user/1000/wayland-0.
    if (!socket.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) return false;
        socket = runtime + '/' + socket;
    }
    struct stat info {};
    return stat(socket.constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A platform name as QT_QPA_PLATFORM gives it, options after ':' left out.
bool PlatformReachable(const QByteArray& entry) {
    const QByteArray name = entry.split(':').first();
    if (name == "xcb") return XServerReachable();
    if (name.startsWith("wayland")) return WaylandReachable();
    // Other platforms, such as offscreen, pass without a probe.
    return true;
}

}  // namespace

bool ChooseDesktopPlatform() {
    if (const QByteArray chosen = qgetenv("QT_QPA_PLATFORM"); !chosen.isEmpty()) {
        // Qt tries a list separated by ';' in order.
        for (const QByteArray& entry : chosen.split(';'))
            if (PlatformReachable(entry)) return true;
        // No fallback to a display the user did not list.
        return false;
    }
    if (XServerReachable()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    if (WaylandReachable()) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        return true;
    }
    return false;
}

}  // namespace lintaro::platform
