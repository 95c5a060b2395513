/*
 * Forwards intercepted libxcb and poll calls to the real functions and records, for one watched
 * connection, how long reply waits take, when input events arrive and when an awaited frame
 * leaves. WatchConnection has to come first: until then the libxcb wrappers forward without
 * recording. ExpectFrame arms a frame, a drawing request to its window marks it drawn, and the
 * next flush or reply wait reports it through the callback. Counters and arrival times are atomics
 * because several threads may pass through here, while the frame's state changes under one lock.
 */
#include "x_traffic.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <xcb/shm.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <utility>

namespace latency {

namespace {

std::atomic<xcb_connection_t*> Watched{nullptr};
std::atomic<int> WaitCount{0};
std::atomic<std::int64_t> WaitInsideNs{0};
std::atomic<xcb_atom_t> DeleteWindowAtom{XCB_NONE};
// Stays -1 until SetInputExtension; an event's extension field is an unsigned byte, so no generic
// event matches before that.
std::atomic<int> InputExtension{-1};
std::atomic<std::int64_t> ButtonReleaseArrival{0};
std::atomic<std::int64_t> KeyReleaseArrival{0};
std::atomic<std::int64_t> DeleteWindowArrival{0};

// Frames are drawn and flushed by the GUI thread; the lock only keeps the
// reader thread's reply-less calls out of the way.
// Event-loop slices: the GUI thread's polls outside libxcb's own waits are the
// loop's, and the time between two of them is work that holds input back.
std::atomic<pthread_t> LoopThread{};
std::atomic<bool> SlicesWatched{false};
std::atomic<std::int64_t> LongestSlice{0};
std::int64_t LastPollReturn = 0;  // GUI thread only
thread_local bool InsideXcb = false;

// Marks the current thread as inside a libxcb call, so that poll does not take that call's polling
// for the event loop's. Restoring the saved value rather than false keeps the mark when scopes
// nest: an inner scope saves true and leaves true behind.
struct TInsideXcb {
    TInsideXcb() : Outer(std::exchange(InsideXcb, true)) {}
    ~TInsideXcb() { InsideXcb = Outer; }
    bool Outer;
};

// Guards the three variables below. FrameDrawn is true only while FrameSent holds a callback.
std::mutex FrameLock;
xcb_window_t FrameWindow = XCB_NONE;
bool FrameDrawn = false;
std::function<void(std::int64_t)> FrameSent;

// Looking the symbol up through the library's own handle finds the library's function; the plain
// name would resolve to the wrapper here and recurse. The handle is never closed, so the pointer
// stays valid. Without the symbol there is nothing to forward to, hence the abort.
template <class TFunction>
TFunction* Real(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) handle = dlopen(library, RTLD_LAZY);
    void* symbol = handle ? dlsym(handle, name) : nullptr;
    if (!symbol) {
        std::fprintf(stderr, "latency: no %s in %s\n", name, library);
        std::abort();
    }
    return reinterpret_cast<TFunction*>(symbol);
}

// The static local resolves the symbol once per wrapper, at its first call, and decltype takes the
// signature from the wrapper's declaration.
#define REAL(library, name) static auto* const real = Real<decltype(name)>(library, #name)
constexpr const char* Xcb = "libxcb.so.1";
constexpr const char* XcbShm = "libxcb-shm.so.0";

// The null test matters before WatchConnection, when Watched is itself null and a null connection
// would compare equal.
bool IsWatched(xcb_connection_t* connection) {
    return connection && connection == Watched.load(std::memory_order_relaxed);
}

void NoteDrawing(xcb_connection_t* connection, xcb_drawable_t target) {
    if (!IsWatched(connection)) return;
    std::lock_guard lock(FrameLock);
    if (FrameSent && target == FrameWindow) FrameDrawn = true;
}

// Called after the bytes of everything requested so far have left (or, for a
// reply wait, at its start, when libxcb writes them).
void NoteSent(xcb_connection_t* connection, std::int64_t at) {
    if (!IsWatched(connection)) return;
    // The callback is moved out and called after the lock is released, so it may call ExpectFrame
    // or CancelFrame; under the held non-recursive mutex that would deadlock.
    std::function<void(std::int64_t)> sent;
    {
        std::lock_guard lock(FrameLock);
        if (!FrameDrawn) return;
        sent = std::move(FrameSent);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly for
        // NoteDrawing's test.
        FrameSent = nullptr;
        FrameDrawn = false;
        FrameWindow = XCB_NONE;
    }
    sent(at);
}

void NoteEvent(xcb_connection_t* connection, const xcb_generic_event_t* event) {
    if (!event || !IsWatched(connection)) return;
    if (IsButtonRelease(event))
        ButtonReleaseArrival.store(NowNs());
    else if (IsKeyRelease(event))
        KeyReleaseArrival.store(NowNs());
    else if (IsDeleteWindow(event))
        DeleteWindowArrival.store(NowNs());
}

xcb_generic_event_t* Noted(xcb_connection_t* connection, xcb_generic_event_t* event) {
    NoteEvent(connection, event);
    return event;
}

std::atomic<bool> Tracing{false};

bool TraceWanted() {
    static const bool wanted = std::getenv("LATENCY_TRACE_WAITS") != nullptr;
    return wanted;
}

void Trace() {
    if (!TraceWanted() || !Tracing.load()) return;
    void* frames[12];
    const int depth = backtrace(frames, 12);
    std::fprintf(stderr, "reply wait:\n");
    // Leaves out the two innermost entries, so at most ten of the twelve are written.
    backtrace_symbols_fd(frames + 2, depth - 2, 2);
}

// The totals are updated before NoteSent, so a frame callback that reads ReplyWaitsSoFar finds
// this wait included. A wait from 5 ms to 8 ms adds one to the count and 3 ms to the time, and
// stamps a pending frame 5 ms, although the callback runs only after the reply.
template <class TCall>
auto TimedWait(xcb_connection_t* connection, TCall call) {
    if (!IsWatched(connection)) return call();
    Trace();
    const std::int64_t start = NowNs();
    const TInsideXcb inside;
    auto result = call();
    WaitCount.fetch_add(1);
    WaitInsideNs.fetch_add(NowNs() - start);
    NoteSent(connection, start);
    return result;
}

}  // namespace

std::int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Call it on the GUI thread: the calling thread becomes the one whose polls count as the event
// loop's.
void WatchConnection(xcb_connection_t* connection) {
    Watched.store(connection);
    LoopThread.store(pthread_self());
}

// Call it on the GUI thread, which owns LastPollReturn. The flag is set last, so the first slice
// is measured from now and not from zero.
void WatchSlices() {
    LastPollReturn = NowNs();
    LongestSlice.store(0);
    SlicesWatched.store(true);
}

double LongestSliceMs() {
    return double(LongestSlice.load()) / 1e6;
}

// The exchange returns the previous state, so a line is printed only when tracing really changes.
void TraceWaits(bool on) {
    if (TraceWanted() && Tracing.exchange(on) != on) std::fprintf(stderr, "-- tracing %s\n", on ? "on" : "off");
}

// Running totals that are never reset; subtract two readings to get the waits of a span.
TReplyWaits ReplyWaitsSoFar() {
    return {WaitCount.load(), WaitInsideNs.load()};
}

void SetDeleteWindowAtom(xcb_atom_t atom) {
    DeleteWindowAtom.store(atom);
}

void SetInputExtension(int majorOpcode) {
    InputExtension.store(majorOpcode);
}

namespace {

// Qt takes the pointer through XInput 2, whose events come as generic events.
bool IsInputExtensionEvent(const xcb_generic_event_t* event, std::uint16_t type) {
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    return (event->response_type & 0x7f) == XCB_GE_GENERIC && generic->extension == InputExtension.load() &&
           generic->event_type == type;
}

}  // namespace

bool IsButtonRelease(const xcb_generic_event_t* event) {
    constexpr std::uint16_t XIButtonRelease = 5;
    return (event->response_type & 0x7f) == XCB_BUTTON_RELEASE || IsInputExtensionEvent(event, XIButtonRelease);
}

bool IsKeyRelease(const xcb_generic_event_t* event) {
    constexpr std::uint16_t XIKeyRelease = 3;
    return (event->response_type & 0x7f) == XCB_KEY_RELEASE || IsInputExtensionEvent(event, XIKeyRelease);
}

bool IsDeleteWindow(const xcb_generic_event_t* event) {
    // The mask clears the top bit, which the server sets on events sent by a client, as a window
    // manager's close request is: 161 becomes 33, XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    return message->format == 32 && message->data.data32[0] == DeleteWindowAtom.load();
}

std::int64_t LastButtonReleaseArrival() {
    return ButtonReleaseArrival.load();
}

std::int64_t LastKeyReleaseArrival() {
    return KeyReleaseArrival.load();
}

std::int64_t LastDeleteWindowArrival() {
    return DeleteWindowArrival.load();
}

// Clearing FrameDrawn makes drawing from before this call not count. A callback that is replaced
// is dropped without being called.
void ExpectFrame(xcb_window_t window, std::function<void(std::int64_t)> sent) {
    std::lock_guard lock(FrameLock);
    FrameWindow = window;
    FrameDrawn = false;
    FrameSent = std::move(sent);
}

// With an empty callback NoteDrawing never marks a frame, so NoteSent returns early.
void CancelFrame() {
    ExpectFrame(XCB_NONE, nullptr);
}

}  // namespace latency

using namespace latency;

extern "C" {

void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request, xcb_generic_error_t** e) {
    REAL(Xcb, xcb_wait_for_reply);
    return TimedWait(c, [&] { return real(c, request, e); });
}

void* xcb_wait_for_reply64(xcb_connection_t* c, uint64_t request, xcb_generic_error_t** e) {
    REAL(Xcb, xcb_wait_for_reply64);
    return TimedWait(c, [&] { return real(c, request, e); });
}

xcb_generic_error_t* xcb_request_check(xcb_connection_t* c, xcb_void_cookie_t cookie) {
    REAL(Xcb, xcb_request_check);
    return TimedWait(c, [&] { return real(c, cookie); });
}

// A flush is not counted as a reply wait, and its frame is stamped after the real call returns,
// not at its start.
int xcb_flush(xcb_connection_t* c) {
    REAL(Xcb, xcb_flush);
    const TInsideXcb inside;
    const int result = real(c);
    NoteSent(c, NowNs());
    return result;
}

xcb_generic_event_t* xcb_wait_for_event(xcb_connection_t* c) {
    REAL(Xcb, xcb_wait_for_event);
    return Noted(c, real(c));
}

xcb_generic_event_t* xcb_poll_for_event(xcb_connection_t* c) {
    REAL(Xcb, xcb_poll_for_event);
    return Noted(c, real(c));
}

xcb_generic_event_t* xcb_poll_for_queued_event(xcb_connection_t* c) {
    REAL(Xcb, xcb_poll_for_queued_event);
    return Noted(c, real(c));
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src, xcb_drawable_t dst, xcb_gcontext_t gc,
                                int16_t src_x, int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width,
                                uint16_t height) {
    REAL(Xcb, xcb_copy_area);
    NoteDrawing(c, dst);
    return real(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x, uint16_t src_y,
                                    uint16_t src_width, uint16_t src_height, int16_t dst_x, int16_t dst_y,
                                    uint8_t depth, uint8_t format, uint8_t send_event, xcb_shm_seg_t shmseg,
                                    uint32_t offset) {
    REAL(XcbShm, xcb_shm_put_image);
    NoteDrawing(c, drawable);
    return real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x, dst_y, depth,
                format, send_event, shmseg, offset);
}

}  // extern "C"

// Declared here rather than from <poll.h>, whose fortified inline poll would
// clash with this definition.
struct pollfd;
// A slice runs from one loop poll's return to the next one's entry, so time blocked in poll is
// excluded. If a poll returns at 10 ms and the next begins at 34 ms, the slice is 24 ms; if that
// one returns at 50 ms, the next slice starts there.
extern "C" int poll(pollfd* fds, unsigned long count, int timeout) {
    REAL("libc.so.6", poll);
    const bool loop = SlicesWatched.load(std::memory_order_relaxed) && !InsideXcb &&
                      pthread_equal(pthread_self(), LoopThread.load(std::memory_order_relaxed));
    if (!loop) return real(fds, count, timeout);
    const std::int64_t slice = NowNs() - LastPollReturn;
    // A separate load and store suffice, because only the loop thread gets this far.
    if (slice > LongestSlice.load(std::memory_order_relaxed)) LongestSlice.store(slice);
    const int result = real(fds, count, timeout);
    LastPollReturn = NowNs();
    return result;
}
