/*
 * Measures window frames by reading properties over Qt's own connection, and moves windows in
 * device pixels. FrameKnowledge() tells whether asking before mapping is worth while,
 * RequestFrameExtents() asks and blocks the calling thread until an answer or a deadline, and
 * FrameGeometry() adds what is already set to the window's place on the root. Nothing is kept
 * between calls, so each one asks the server anew.
 */
#include "platform/x11_frame_extents.h"

#include <QWindow>
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/x11_connection.h"

namespace lintaro::platform::x11 {

namespace {

// _NET_FRAME_EXTENTS as the window manager set it: left, right, top, bottom.
std::optional<QMargins> FrameExtentsProperty(xcb_connection_t* connection, xcb_window_t window) {
    const auto reply = GetProperty(connection, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
    // Four 32-bit items make 16 bytes; a shorter value counts as no answer.
    if (!reply || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, so the middle items change places: 5, 6, 24, 7
    // becomes left 5, top 24, right 6, bottom 7.
    return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                    static_cast<int>(value[3]));
}

}  // namespace

TFrameKnowledge FrameKnowledge() {
    xcb_connection_t* connection = Connection();
    if (!connection) return TFrameKnowledge::NotX11;
    if (!WindowManagerRunning(connection)) return TFrameKnowledge::NoFrame;
    const auto supported = GetProperty(connection, RootWindow(connection), "_NET_SUPPORTED", XCB_ATOM_ATOM, 4096);
    if (supported) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
        const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
        const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
        if (std::find(atoms, atoms + count, request) != atoms + count) return TFrameKnowledge::Requestable;
    }
    return TFrameKnowledge::Unknown;
}

QMargins RequestFrameExtents(QWindow* window) {
    xcb_connection_t* connection = Connection();
    if (!connection) return QMargins();
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);

    // The answer is a property on the window; window managers set it within a
    // few milliseconds. Qt's event thread owns the connection's events, so poll.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(100);
    // The property is read before the clock is tested, so a value already on the window returns
    // without any sleep.
    for (;;) {
        if (const auto extents = FrameExtentsProperty(connection, id)) return *extents;
        // A timeout gives zero margins, which a caller cannot tell from a window without a frame.
        if (Clock::now() >= deadline) return QMargins();
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
}

std::optional<QRect> FrameGeometry(QWindow* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window->handle()) return std::nullopt;
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = RootWindow(connection);
    // The window's own geometry is relative to its parent, which may be a frame window, so its
    // origin is translated to the root.
    const TReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr));
    const TReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!origin || !geometry) return std::nullopt;
    const QRect inner(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    // An 800x600 window at (105, 124) with margins left 5, top 24, right 5, bottom 5 gives 810x629
    // at (100, 100).
    return inner.marginsAdded(FrameExtentsProperty(connection, id).value_or(QMargins()));
}

void MoveUnmapped(QWindow* window, QPoint devicePosition) {
    xcb_connection_t* connection = Connection();
    if (!connection) return;
    // A negative coordinate keeps its bits through the cast, and the server reads it as signed.
    const uint32_t position[] = {static_cast<uint32_t>(devicePosition.x()), static_cast<uint32_t>(devicePosition.y())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(connection);
}

}  // namespace lintaro::platform::x11
