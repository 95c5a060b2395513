#pragma once

class QWindow;

namespace lintaro::platform::x11 {

// What a window's title bar offers, as window managers read it from the
// client: moving and closing, minimising where minimise is asked for, and
// never resizing or maximising (Qt's own Motif hints ask every window for the
// resize function, fixed-size ones too, and openbox then offers to maximise);
// the program's icon only where icon is asked for (Qt gives every window the
// application's). To be called after each change of the native window's
// flags, which has Qt write its hints again. Does nothing off X11.
void SetTitleBarItems(QWindow* window, bool minimise, bool icon);

}  // namespace lintaro::platform::x11
