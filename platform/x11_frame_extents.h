#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <optional>

class QWindow;

namespace lintaro::platform::x11 {

// The frame the window manager will put around window, in device pixels, asked
// for the created but unmapped window with the EWMH frame-extents request. No
// frame when no window manager runs or none answers in a short time; nullopt
// when the program does not run on X11.
std::optional<QMargins> RequestFrameExtents(QWindow* window);

// A mapped window's outer frame on the root window, in device pixels.
std::optional<QRect> FrameGeometry(QWindow* window);

// Puts the unmapped window's inner top-left at a device-pixel position that the
// window's own (logical) geometry may not express at a fractional scale.
void MoveUnmapped(QWindow* window, QPoint devicePosition);

}  // namespace lintaro::platform::x11
