/*
 * Borrows the X connection Qt already holds and makes blocking requests on it: an atom lookup
 * waits for one reply, a property read by name for two. Connection() has to be tested for null
 * first, since the other functions use the connection they are given unchecked.
 */
#include "platform/x11_connection.h"

#include <QGuiApplication>

namespace lintaro::platform::x11 {

xcb_connection_t* Connection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
    const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

TReply<xcb_get_property_reply_t> GetProperty(xcb_connection_t* connection, xcb_window_t window,
                                             std::string_view name, xcb_atom_t type, uint32_t length) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, Atom(connection, name), type, 0, length);
    TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    // An absent property comes back with type None and fails here like one of another type, so a
    // caller gets 32-bit items or null.
    if (reply && (reply->type != type || reply->format != 32)) reply.reset();
    return reply;
}

bool WindowManagerRunning(xcb_connection_t* connection) {
    const auto reply = GetProperty(connection, RootWindow(connection), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, 1);
    return reply && xcb_get_property_value_length(reply.get()) == 4;
}

}  // namespace lintaro::platform::x11
