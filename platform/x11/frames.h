#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>
#include <functional>
#include <optional>

class QObject;
class QWindow;

// What the program knows of the frames window managers draw around its
// windows, and how it learns them, without ever waiting for a window manager:
// from the EWMH frame-extents request where one is listed (asked ahead on a
// window that is never mapped), else from _NET_FRAME_EXTENTS or the frame
// window once the window manager has framed a window. All in device pixels.
namespace lintaro::platform::x11 {

// The frame a window of the kind (the native window's type and decoration
// hints, as its flags give them) gets on this X server: none around any window
// where no window manager runs; none known yet where no window of the kind has
// been framed or answered for in this run. Reads, without waiting, an answer
// already given to a request asked ahead. Off X11 none is known.
std::optional<QMargins> KnownFrame(Qt::WindowFlags nativeFlags);

// Asks ahead, without waiting, for the frame of a kind of fixed-size window
// that is not known yet, from a window of the kind and size that is never
// mapped: once the answer comes, the frame is known for the kind. Does nothing
// where the window manager lists no frame-extents request.
void LearnFrameAhead(Qt::WindowFlags nativeFlags, QSize fixedSize);

// Calls framed once, with the frame, as soon as the window manager tells it
// for the created window: its answer to the frame-extents request, asked here
// where the window manager lists it and the kind's frame is not known yet, or
// the frame it drew once it framed the mapped window. The frame is then known
// for the window's kind.
void WhenFramed(QWindow* window, QObject* context, std::function<void(QMargins frame)> framed);

// A mapped window's outer frame on the root window.
std::optional<QRect> FrameGeometry(QWindow* window);

// Puts the window's inner top-left at a device-pixel position, which its own
// (logical) geometry may not express at a fractional scale: a plain configure
// request, which window managers read by the window's gravity, static for a
// window placed by its inner geometry (QWidget::setGeometry, never move()).
void MoveInner(QWindow* window, QPoint devicePosition);

}  // namespace lintaro::platform::x11
