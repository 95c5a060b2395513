/*
 * Makes small window requests straight over an xcb connection. Each function fetches the
 * connection first and, where there is none, reports NotX11 or does nothing, so callers need no
 * platform check.
 */
#include "platform/x11_window_state.h"

#include <QWindow>

#include "platform/x11_connection.h"

namespace lintaro::platform::x11 {

TWindowManager WindowManager() {
    xcb_connection_t* connection = Connection();
    if (!connection) return TWindowManager::NotX11;
    return WindowManagerRunning(connection) ? TWindowManager::Running : TWindowManager::Absent;
}

void SkipTaskBar(QWindow* window) {
    xcb_connection_t* connection = Connection();
    if (!connection) return;
    const xcb_atom_t states[] = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // Replace mode discards any states already in the property; the 2 is the number of atoms in
    // states.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 2, states);
    xcb_flush(connection);
}

void TakeInputFocus(QWindow* window) {
    xcb_connection_t* connection = Connection();
    if (!connection) return;
    // XCB_CURRENT_TIME makes the server use its own clock, so the request cannot be dropped as
    // stale.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
}

}  // namespace lintaro::platform::x11
