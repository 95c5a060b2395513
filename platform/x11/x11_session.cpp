/*
 * Keeps a second X connection beside Qt's and uses it to learn about the window manager, window
 * frames, pointer presses and the server's clock. Events read from that connection pass through
 * Take, which notes raw button presses and puts other events in Pending_. They wait there until
 * ReadEvents hands them to Handle, which reads the window manager's state again or emits a signal.
 * Queries block for their replies, and QueueEvents then collects events that arrived meanwhile and
 * posts ReadEvents, so signals for them come later from the event loop. Requests are ordered only
 * within one connection, so the code picks Qt's connection where Qt's earlier requests must count
 * first.
 */
#include "platform/x11/x11_session.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <poll.h>
#include <string_view>
#include <xcb/xinput.h>

namespace lintaro::platform::x11 {

namespace {

// The order must be that of TAtom, because InternAtoms stores each result under the name's index
// and Atom() looks it up by the enum value. The assertion below compares only the counts, so two
// swapped names would still compile and yield wrong atoms.
constexpr std::string_view AtomNames[] = {
    "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",           "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_FRAME_EXTENTS",       "_NET_ACTIVE_WINDOW",       "_NET_CLIENT_LIST",  "_NET_MOVERESIZE_WINDOW",       "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "UTF8_STRING",
    "WM_PROTOCOLS",             "WM_DELETE_WINDOW",         "_MOTIF_WM_HINTS",   "_NET_WM_ICON",
};
static_assert(std::size(AtomNames) == static_cast<std::size_t>(TAtom::Count));

xcb_connection_t* QtsConnection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// A property's value as 32-bit items of the given type; empty where it has another type or none.
std::vector<uint32_t> Values(const TReply<xcb_get_property_reply_t>& reply, xcb_atom_t type) {
    // xcb hands over raw bytes, so both type and format are checked before they are read as 32-bit
    // items. The length comes in bytes: 16 bytes make 4 items.
    if (!reply || reply->type != type || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// Becomes null by itself when the application object deletes the session, its child. Started stays
// true, so Get then returns null and makes no second session.
QPointer<TSession> Instance;
bool Started = false;

}  // namespace

TSession* TSession::Get() {
    if (!Started) {
        // Set before the attempt, so a failure is final: later calls return null without
        // connecting again. The first call must therefore come after the QGuiApplication exists.
        Started = true;
        xcb_connection_t* qt = QtsConnection();
        // The same server as Qt's: Qt takes it from DISPLAY, and the program passes Qt no options.
        xcb_connection_t* own = qt ? xcb_connect(nullptr, nullptr) : nullptr;
        // xcb_connect returns an object even when it fails, so the error state decides, and a
        // failed connection must still be released with xcb_disconnect.
        if (own && xcb_connection_has_error(own) == 0)
            Instance = new TSession(qt, own);
        else if (own)
            xcb_disconnect(own);
    }
    return Instance;
}

// The order matters. Root property changes are selected before the properties are first read, so a
// change in between still arrives as an event. Atoms are interned before ReadWindowManager needs
// them. The notifier comes last, when everything ReadEvents relies on is set up.
TSession::TSession(xcb_connection_t* qt, xcb_connection_t* own) : QObject(qGuiApp), Qt_(qt), Own_(own) {
    Root_ = xcb_setup_roots_iterator(xcb_get_setup(Own_)).data->root;
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(Own_, Root_, XCB_CW_EVENT_MASK, &events);
    TimeWindow_ = xcb_generate_id(Own_);
    // An input-only window has no contents to draw. Its one purpose is the property event mask,
    // through which ServerTime gets a time stamp back.
    xcb_create_window(Own_, XCB_COPY_FROM_PARENT, TimeWindow_, Root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    InternAtoms();
    ReadWindowManager();
    WatchPointerPresses();
    auto* notifier = new QSocketNotifier(xcb_get_file_descriptor(Own_), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TSession::ReadEvents);
}

TSession::~TSession() {
    // Closing the connection also ends its event selections and destroys TimeWindow_ at the
    // server. Qt_ belongs to Qt and stays open.
    xcb_disconnect(Own_);
}

void TSession::WatchPointerPresses() {
    // Raw events reach every client that selects them on the root, whatever
    // window or grab the press goes to. Neither request is waited for: the
    // server takes them in order, and an X server without XInput 2 answers
    // with errors that the session's queue drops.
    xcb_prefetch_extension_data(Own_, &xcb_input_id);
    xcb_discard_reply(Own_, xcb_input_xi_query_version(Own_, 2, 2).sequence);
    // The request expects the mask words directly after the header in memory; the 1 in the header
    // says that one 32-bit word follows.
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } select{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(Own_, Root_, 1, &select.head);
    xcb_flush(Own_);
}

void TSession::Take(TReply<xcb_generic_event_t> event) {
    // The top bit marks events that a client sent with SendEvent, so it is masked off before types
    // are compared, here and in the other checks.
    if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
        // Extensions share the generic event type, so the major opcode the server gave XInput
        // tells its events apart. Generic events end here and never reach Pending_ or Handle.
        const xcb_query_extension_reply_t* input = xcb_get_extension_data(Own_, &xcb_input_id);
        const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event.get());
        // Buttons 4 to 7 scroll.
        if (input && input->present && raw->extension == input->major_opcode &&
            raw->event_type == XCB_INPUT_RAW_BUTTON_PRESS && (raw->detail < 4 || raw->detail > 7))
            LastPointerPress_ = raw->time;
        return;
    }
    Pending_.push_back(std::move(event));
}

bool TSession::PointerPressedAfter(xcb_timestamp_t time) {
    // After a round trip every press the server made before it is in the queue.
    free(xcb_get_input_focus_reply(Own_, xcb_get_input_focus(Own_), nullptr));
    QueueEvents();
    // XCB_CURRENT_TIME is zero and stands here for no press noted yet. A press at exactly the
    // given time does not count.
    return LastPointerPress_ != XCB_CURRENT_TIME && LastPointerPress_ > time;
}

void TSession::InternAtoms() {
    // All requests go out before the first reply is awaited, so the whole table costs about one
    // round trip instead of one for each name. The 0 for only_if_exists makes the server create
    // missing atoms, so XCB_ATOM_NONE is left for a failed reply.
    std::array<xcb_intern_atom_cookie_t, std::size(AtomNames)> cookies{};
    for (std::size_t i = 0; i < cookies.size(); ++i)
        cookies[i] = xcb_intern_atom(Own_, 0, static_cast<uint16_t>(AtomNames[i].size()), AtomNames[i].data());
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(Own_, cookies[i], nullptr));
        Atoms_[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
}

void TSession::ReadWindowManager() {
    // Three requests are sent before any reply is read, which saves round trips. The lengths count
    // 32-bit units: one window, and at most 4096 atoms.
    const auto check = xcb_get_property(Own_, 0, Root_, Atom(TAtom::NetSupportingWmCheck), XCB_ATOM_WINDOW, 0, 1);
    const auto supported = xcb_get_property(Own_, 0, Root_, Atom(TAtom::NetSupported), XCB_ATOM_ATOM, 0, 4096);
    const auto root = xcb_get_window_attributes(Own_, Root_);
    const std::vector<uint32_t> named =
        Values(TReply<xcb_get_property_reply_t>(xcb_get_property_reply(Own_, check, nullptr)), XCB_ATOM_WINDOW);
    const TReply<xcb_get_property_reply_t> supportedReply(xcb_get_property_reply(Own_, supported, nullptr));
    xcb_window_t running = XCB_NONE;
    if (named.size() == 1) {
        // A window manager that ends leaves the root's property behind; its check
        // window goes with it, and its end is then heard as the window's destruction.
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Selected before the window's own property is read. If the window goes after this, its
        // destruction is reported; if it had already gone, the read below yields nothing and the
        // window is not accepted.
        xcb_change_window_attributes(Own_, named[0], XCB_CW_EVENT_MASK, &events);
        const std::vector<uint32_t> self = Values(
            TReply<xcb_get_property_reply_t>(xcb_get_property_reply(
                Own_, xcb_get_property(Own_, 0, named[0], Atom(TAtom::NetSupportingWmCheck), XCB_ATOM_WINDOW, 0, 1),
                nullptr)),
            XCB_ATOM_WINDOW);
        // For example, a root naming 0x400001 counts only if window 0x400001 names 0x400001 too. A
        // stale name gives an empty list, which never equals the one-item list.
        if (self == named) running = named[0];
    }
    // Only one client may redirect the root's substructure, the window manager;
    // the root's attributes show whether one does.
    const TReply<xcb_get_window_attributes_reply_t> rootAttributes(
        xcb_get_window_attributes_reply(Own_, root, nullptr));
    // all_event_masks combines the selections of every client, not just this connection's.
    const bool redirected =
        rootAttributes && (rootAttributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
    // Compared before the members are overwritten. A new list of supported atoms alone updates
    // SupportedAtoms_ but emits nothing.
    const bool changed = running != CheckWindow_ || redirected != Redirected_;
    CheckWindow_ = running;
    Redirected_ = redirected;
    const std::vector<uint32_t> atoms = Values(supportedReply, XCB_ATOM_ATOM);
    SupportedAtoms_.assign(atoms.begin(), atoms.end());
    // Supported uses a binary search, which needs sorted atoms. The signal comes after this, so
    // its receivers already see the new list.
    std::sort(SupportedAtoms_.begin(), SupportedAtoms_.end());
    QueueEvents();
    if (changed) emit WindowManagerChanged();
}

bool TSession::Supported(TAtom atom) const {
    // The root's list can outlive the window manager that wrote it, so it counts only while one
    // runs.
    return WindowManagerRunning() && std::binary_search(SupportedAtoms_.begin(), SupportedAtoms_.end(), Atom(atom));
}

void TSession::Watch(xcb_window_t window) {
    // An event mask belongs to one client and window: this replaces the session's earlier
    // selection there and leaves Qt's alone.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(Own_, window, XCB_CW_EVENT_MASK, &events);
    xcb_flush(Own_);
}

void TSession::SendToRoot(xcb_window_t window, TAtom type, std::array<uint32_t, 5> data, TAfter after) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(type);
    std::copy(data.begin(), data.end(), message.data.data32);
    // The server keeps order only within a connection, so the message travels on the one whose
    // requests it must follow.
    xcb_connection_t* connection = after == TAfter::QtsRequests ? Qt_ : Own_;
    // With these two masks the server delivers the message to clients that selected either on the
    // root, which includes a window manager redirecting the substructure.
    xcb_send_event(connection, 0, Root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Events read while waiting, the matching one included, stay in Pending_ and are not handled here,
// so no signal reaches a caller in the middle of its wait.
bool TSession::WaitForPropertyChange(xcb_window_t window, xcb_atom_t property, QDeadlineTimer deadline) {
    const auto matches = [&](const xcb_generic_event_t* event) {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        return change->window == window && change->atom == property;
    };
    QueueEvents();
    for (;;) {
        if (std::any_of(Pending_.begin(), Pending_.end(), [&](const auto& event) { return matches(event.get()); }))
            break;
        pollfd descriptor{xcb_get_file_descriptor(Own_), POLLIN, 0};
        // A deadline that never passes gives -1, which poll takes as no time limit.
        const qint64 left = deadline.remainingTime();
        if (left == 0 || poll(&descriptor, 1, int(left)) <= 0) break;
        while (TReply<xcb_generic_event_t> event{xcb_poll_for_event(Own_)}) Take(std::move(event));
        if (xcb_connection_has_error(Own_)) break;
    }
    const bool seen =
        std::any_of(Pending_.begin(), Pending_.end(), [&](const auto& event) { return matches(event.get()); });
    // The events have already left the socket, so the notifier may not fire for them; the posted
    // call gets them handled.
    if (!Pending_.empty()) QMetaObject::invokeMethod(this, &TSession::ReadEvents, Qt::QueuedConnection);
    return seen;
}

std::optional<QMargins> TSession::FrameExtents(xcb_window_t window) {
    const std::vector<uint32_t> value = Values(
        TReply<xcb_get_property_reply_t>(xcb_get_property_reply(
            Own_, xcb_get_property(Own_, 0, window, Atom(TAtom::NetFrameExtents), XCB_ATOM_CARDINAL, 0, 4), nullptr)),
        XCB_ATOM_CARDINAL);
    QueueEvents();
    // The order changes on the way out: {1, 2, 30, 4} becomes left 1, top 30, right 2, bottom 4.
    if (value.size() != 4) return std::nullopt;
    // The property's order is left, right, top, bottom.
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

xcb_timestamp_t TSession::ServerTime() {
    // Qt's requests first: a time read before the server took them could be
    // older than what they caused (the window manager's reaction to an unmapping).
    free(xcb_get_input_focus_reply(Qt_, xcb_get_input_focus(Qt_), nullptr));
    // Appending zero bytes leaves the value as it is, yet the server still reports a property
    // change with its time stamp.
    xcb_change_property(Own_, XCB_PROP_MODE_APPEND, TimeWindow_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(Own_);
    // The server answers at once; the deadline only bounds a connection that has gone.
    if (!WaitForPropertyChange(TimeWindow_, XCB_ATOM_WM_NAME, QDeadlineTimer(std::chrono::seconds(1))))
        return XCB_CURRENT_TIME;
    // Searched from the back, so the newest queued change on the window supplies the time.
    for (auto event = Pending_.rbegin(); event != Pending_.rend(); ++event) {
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event->get());
        if ((change->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == TimeWindow_)
            return change->time;
    }
    return XCB_CURRENT_TIME;
}

xcb_window_t TSession::InputFocus() {
    const TReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(Qt_, xcb_get_input_focus(Qt_), nullptr));
    return focus ? focus->focus : XCB_NONE;
}

bool TSession::Manages(xcb_window_t window) {
    const std::vector<uint32_t> clients = Values(
        TReply<xcb_get_property_reply_t>(xcb_get_property_reply(
            Own_, xcb_get_property(Own_, 0, Root_, Atom(TAtom::NetClientList), XCB_ATOM_WINDOW, 0, 4096), nullptr)),
        XCB_ATOM_WINDOW);
    QueueEvents();
    return std::find(clients.begin(), clients.end(), window) != clients.end();
}

std::optional<QRect> TSession::ReparentingFrame(xcb_window_t window) {
    xcb_window_t frame = window;
    // Climbs until the parent is the root. If the window sits in A, and A in B, a child of the
    // root, then frame ends as B. A window that goes away during the climb gives no reply and so
    // no frame.
    for (;;) {
        const TReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(Own_, xcb_query_tree(Own_, frame), nullptr));
        if (!tree) return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_NONE) break;
        frame = tree->parent;
    }
    QueueEvents();
    if (frame == window) return std::nullopt;
    const TReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(Own_, xcb_get_geometry(Own_, frame), nullptr));
    if (!geometry) return std::nullopt;
    // X reports the size without the border but the position of its outer corner: width 400 with
    // border 2 gives 404, and x and y stay as they are.
    const int border = geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
}

void TSession::QueueEvents() {
    // Waiting for a reply can take events into xcb's queue, where the socket notifier does not see them.
    while (TReply<xcb_generic_event_t> event{xcb_poll_for_queued_event(Own_)}) Take(std::move(event));
    // Handling is posted, not done here, because callers are in the middle of a query. A surplus
    // call finds the queue empty and does nothing.
    if (!Pending_.empty()) QMetaObject::invokeMethod(this, &TSession::ReadEvents, Qt::QueuedConnection);
}

void TSession::ReadEvents() {
    while (TReply<xcb_generic_event_t> event{xcb_poll_for_event(Own_)}) Take(std::move(event));
    while (!Pending_.empty()) {
        // Taken off the queue before it is handled, since Handle can call ReadWindowManager, which
        // may append to Pending_. The loop then reaches those events too.
        const TReply<xcb_generic_event_t> event = std::move(Pending_.front());
        Pending_.pop_front();
        Handle(event.get());
    }
}

void TSession::Handle(xcb_generic_event_t* event) {
    switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->window == Root_) {
                if (change->atom == Atom(TAtom::NetSupportingWmCheck) || change->atom == Atom(TAtom::NetSupported))
                    ReadWindowManager();
                else if (change->atom == Atom(TAtom::NetClientList))
                    emit ClientListChanged();
            } else if (change->atom == Atom(TAtom::NetFrameExtents)) {
                emit FrameMayHaveChanged(change->window);
            }
            break;
        }
        case XCB_DESTROY_NOTIFY:
            // The new read finds the check window gone, clears CheckWindow_ and so reports the
            // change.
            if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == CheckWindow_) ReadWindowManager();
            break;
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            // Only a window manager reparents the program's windows; one without
            // a check window is heard of no other way.
            if (!FramesWindows() && reparent->parent != Root_) ReadWindowManager();
            emit FrameMayHaveChanged(reparent->window);
            break;
        }
        // ReadWindowManager selects structure events on the check window as well, so receivers can
        // be told of windows they never passed to Watch and must compare the id.
        case XCB_CONFIGURE_NOTIFY:
            emit FrameMayHaveChanged(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window);
            break;
        default:  // errors of requests on windows that have gone, and events nobody asked for
            break;
    }
}

}  // namespace lintaro::platform::x11
