#pragma once

namespace lintaro::platform {

inline constexpr const char* NoDesktopMessage =
    "Lintaro needs a graphical desktop: no X11 or Wayland display was found";

// Picks Qt's platform before the application object exists. The user's
// QT_QPA_PLATFORM stands; without it a reachable X server (XWayland too) comes
// before Wayland, since only there can the program place its windows. False
// when the platform asked for, or any desktop at all, has no display to show on.
bool ChooseDesktopPlatform();

}  // namespace lintaro::platform
