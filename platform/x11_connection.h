#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace lintaro::platform::x11 {

// A reply from the X server, freed as xcb asks.
struct TFreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using TReply = std::unique_ptr<T, TFreeReply>;

// Qt's own connection to the X server, or null when the program does not run on xcb.
xcb_connection_t* Connection();

xcb_window_t RootWindow(xcb_connection_t* connection);
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name);
TReply<xcb_get_property_reply_t> GetProperty(xcb_connection_t* connection, xcb_window_t window,
                                             std::string_view name, xcb_atom_t type, uint32_t length);

// Whether an EWMH window manager runs: the root window names its check window.
bool WindowManagerRunning(xcb_connection_t* connection);

}  // namespace lintaro::platform::x11
