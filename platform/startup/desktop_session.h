#pragma once

#include <QByteArray>

namespace lintaro::platform {

// Picks Qt's platform before the application object exists. The user's
// QT_QPA_PLATFORM stands; without it a reachable X server (XWayland too) comes
// before Wayland, since only there can the program place its windows. A
// platform counts only when Qt has its plugin and its display is reachable.
// Returns the one line that says why the program cannot start (for a display
// that was not found, where it was looked for: DISPLAY, the Wayland socket),
// or an empty array when Qt can be started.
QByteArray ChooseDesktopPlatform();

// Before the application object exists: with no session bus to be found, tells
// D-Bus so, so that nothing in Qt has D-Bus autolaunch one on the start-up path.
void RefuseSessionBusAutolaunch();

// While it exists, a fatal message from Qt (a platform plugin that was found
// but could not start, such as eglfs without a DRM device) ends the program
// with one line naming the platform and status 1, instead of Qt's abort.
// What Qt says meanwhile is passed on when the guard ends. Meant to span the
// construction of the application object.
class TPlatformStartGuard {
public:
    TPlatformStartGuard();
    ~TPlatformStartGuard();
    TPlatformStartGuard(const TPlatformStartGuard&) = delete;
    TPlatformStartGuard& operator=(const TPlatformStartGuard&) = delete;
};

}  // namespace lintaro::platform
