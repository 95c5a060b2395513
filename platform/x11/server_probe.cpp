/*
 * Tests for an X server by opening a short-lived connection of its own and reading its error
 * state.
 */
#include "platform/x11/server_probe.h"

#include <QtGlobal>
#include <xcb/xcb.h>

namespace lintaro::platform::x11 {

bool ServerAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    // xcb_connect never returns null, and a failed connection has to be released too.
    xcb_disconnect(connection);
    return reachable;
}

}  // namespace lintaro::platform::x11
