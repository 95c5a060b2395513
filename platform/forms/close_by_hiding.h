#pragma once

class QWidget;

namespace lintaro::platform {

// Closing the created top-level widget hides it and keeps its native window.
// Qt 6 destroys a window's native window whenever a close is accepted (measured
// on X11: the About box had a new X window at every showing, and a key pressed
// right after OK, which the X server sent to the closed window, was dropped
// with it). The close event still reaches the widget first, so its handlers
// decide as before. On X11, where the server tells a hidden window it lost the
// focus; installed once per native window; does nothing before the widget is
// created.
void CloseByHiding(QWidget* window);

}  // namespace lintaro::platform
