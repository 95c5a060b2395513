#pragma once

class QWindow;

namespace lintaro::platform::x11 {

// Whether the program runs on X11 and, there, whether a window manager runs:
// without one nothing activates a window but the program.
enum class TWindowManager { NotX11, Absent, Running };
TWindowManager WindowManager();

// Asks task bars and pagers to leave the unmapped window out, so the program
// keeps one entry. Qt adds its own states to these when it maps the window.
void SkipTaskBar(QWindow* window);

// Gives the mapped window the input focus at once, which Qt then reports as
// its activation. For running without a window manager, where Qt's own request
// carries a time stamp older than the focus's last change and is ignored.
void TakeInputFocus(QWindow* window);

}  // namespace lintaro::platform::x11
