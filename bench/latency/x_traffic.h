#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>

// What one X connection of this process does, seen from inside libxcb's calls:
// the executable defines the libxcb functions below and forwards each to the
// real one, so the calls of Qt's xcb plugin and of Xlib pass through here.
//   - Reply waits: every xcb_wait_for_reply, xcb_wait_for_reply64 and
//     xcb_request_check, the only ways a client waits for the server's answer
//     (a round trip), counted with the time spent inside them.
//   - Event arrival: the moment Qt's event reader takes an event from the
//     connection (xcb_wait_for_event, xcb_poll_for_event,
//     xcb_poll_for_queued_event), kept for the input events a showing starts from.
//   - Frames: the first image request to a named window (MIT-SHM put, or a copy
//     from Qt's pixmap), then the first flush or reply wait that writes it to the
//     socket: that is when the frame is sent to the X server.
//   - Event-loop slices: poll() is defined here too, for the GUI thread's loop.
namespace latency {

std::int64_t NowNs();  // CLOCK_MONOTONIC

// Only this connection is watched (Qt's); calls on any other pass through.
void WatchConnection(xcb_connection_t* connection);

struct TReplyWaits {
    int Count = 0;
    std::int64_t InsideNs = 0;
};
TReplyWaits ReplyWaitsSoFar();  // on the watched connection, since the process started
// With LATENCY_TRACE_WAITS set in the environment, each reply wait between
// TraceWaits(true) and TraceWaits(false) writes its caller's stack to stderr:
// which of Qt's calls wait, at what point of a showing.
void TraceWaits(bool on);

// Arrival of the last release of a pointer button or of a key (a core event,
// or XInput 2's as Qt takes them), and of the last WM_DELETE_WINDOW client message.
void SetDeleteWindowAtom(xcb_atom_t atom);
void SetInputExtension(int majorOpcode);
bool IsButtonRelease(const xcb_generic_event_t* event);
bool IsKeyRelease(const xcb_generic_event_t* event);
bool IsDeleteWindow(const xcb_generic_event_t* event);
std::int64_t LastButtonReleaseArrival();
std::int64_t LastKeyReleaseArrival();
std::int64_t LastDeleteWindowArrival();

// The longest slice of work on the GUI thread since WatchSlices: the time
// between two of its event loop's polls (a poll inside libxcb's waits does not
// count: it is part of the slice). Input that arrives waits at most that long.
void WatchSlices();
double LongestSliceMs();

// Calls sent(ns) once, from the X call that sends the first frame drawn into
// window after this call; a later ExpectFrame replaces an unmet one.
void ExpectFrame(xcb_window_t window, std::function<void(std::int64_t sentNs)> sent);
void CancelFrame();

}  // namespace latency
