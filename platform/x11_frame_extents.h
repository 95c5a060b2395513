#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <optional>

class QWindow;

namespace lintaro::platform::x11 {

// What the desktop can tell of a window's frame before the window is mapped.
enum class TFrameKnowledge {
    NotX11,            // Qt reports what it knows
    NoFrame,           // X11 without a window manager
    Requestable,       // the window manager answers the EWMH frame-extents request
    Unknown,           // a window manager that does not answer (weston's XWayland)
};
TFrameKnowledge FrameKnowledge();

// The frame the window manager will put around window, in device pixels, asked
// for the created but unmapped window with the EWMH frame-extents request; no
// frame when it does not answer in a short time.
QMargins RequestFrameExtents(QWindow* window);

// A mapped window's outer frame on the root window, in device pixels.
std::optional<QRect> FrameGeometry(QWindow* window);

// Puts the unmapped window's inner top-left at a device-pixel position that the
// window's own (logical) geometry may not express at a fractional scale.
void MoveUnmapped(QWindow* window, QPoint devicePosition);

}  // namespace lintaro::platform::x11
