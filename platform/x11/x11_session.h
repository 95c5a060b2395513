#pragma once

#include <QDeadlineTimer>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace lintaro::platform::x11 {

// A reply from the X server, freed as xcb asks.
struct TFreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using TReply = std::unique_ptr<T, TFreeReply>;

// The atoms the program uses, interned once in one batch.
enum class TAtom {
    NetSupportingWmCheck,
    NetSupported,
    NetRequestFrameExtents,
    NetFrameExtents,
    NetActiveWindow,
    NetClientList,
    NetMoveresizeWindow,
    NetWmState,
    NetWmStateSkipTaskbar,
    NetWmStateSkipPager,
    Utf8String,
    WmProtocols,
    WmDeleteWindow,
    MotifWmHints,
    NetWmIcon,
    Count
};

// The program's one X session beside Qt's: a connection of its own, which
// Qt's event thread does not read, so that the program can wait for the
// window manager's answers on its own event queue. It keeps what the window
// manager supports, and keeps it current from the root window's property
// changes and the end of the window manager's check window.
class TSession final : public QObject {
    Q_OBJECT
public:
    // The session, started at the first call; null when the program does not run on X11.
    static TSession* Get();
    ~TSession() override;

    // Qt's connection: requests that must be ordered with Qt's own go there.
    xcb_connection_t* QtConnection() const { return Qt_; }
    xcb_window_t Root() const { return Root_; }
    xcb_atom_t Atom(TAtom atom) const { return Atoms_[static_cast<std::size_t>(atom)]; }

    // A window manager runs: the root names a check window that names itself.
    bool WindowManagerRunning() const { return CheckWindow_ != XCB_NONE; }
    // A window manager frames the windows: one runs, or a client redirects the
    // root's substructure, as only a window manager does (twm names no check
    // window, yet reparents every window into a frame).
    bool FramesWindows() const { return WindowManagerRunning() || Redirected_; }
    // The running window manager lists atom in _NET_SUPPORTED.
    bool Supported(TAtom atom) const;

    // Starts reporting the window's property changes and its reparenting (FrameMayHaveChanged).
    void Watch(xcb_window_t window);
    // Which requests a message to the root must come after: the session's own
    // (a Watch, say), or Qt's (a window Qt has just mapped).
    enum class TAfter { OwnRequests, QtsRequests };
    // Sends a client message about window to the root, as the window manager expects them.
    void SendToRoot(xcb_window_t window, TAtom type, std::array<uint32_t, 5> data = {},
                    TAfter after = TAfter::OwnRequests);
    // _NET_FRAME_EXTENTS as left, top, right, bottom; none where it is not set.
    std::optional<QMargins> FrameExtents(xcb_window_t window);
    // The X server's time now, read from a property change on a window of the
    // session's own, after every request Qt has sent so far has been taken;
    // the current time where the server does not answer.
    xcb_timestamp_t ServerTime();
    // The window that has the X server's input focus, after Qt's requests so far.
    xcb_window_t InputFocus();
    // The learner pressed a pointer button (of any device, on any window) after
    // time, the server's: read after a round trip, so a press the server made
    // before, say, the focus change Qt is handling now is counted.
    bool PointerPressedAfter(xcb_timestamp_t time);
    // The window manager lists window among the windows it manages (_NET_CLIENT_LIST).
    bool Manages(xcb_window_t window);
    // The outer rectangle of the window manager's frame around window: the
    // child of the root that holds it. None when window is not framed.
    std::optional<QRect> ReparentingFrame(xcb_window_t window);

signals:
    void WindowManagerChanged();
    void FrameMayHaveChanged(quint32 window);
    void ClientListChanged();

private:
    TSession(xcb_connection_t* qt, xcb_connection_t* own);
    void InternAtoms();
    void ReadWindowManager();
    void ReadEvents();
    void Handle(xcb_generic_event_t* event);
    // Waits on the session's own queue until window's property changes, or the deadline passes.
    bool WaitForPropertyChange(xcb_window_t window, xcb_atom_t property, QDeadlineTimer deadline);
    void QueueEvents();
    void WatchPointerPresses();
    // Queues an event read from the session's connection; a raw pointer press is only noted.
    void Take(TReply<xcb_generic_event_t> event);

    xcb_connection_t* Qt_ = nullptr;
    xcb_connection_t* Own_ = nullptr;
    xcb_window_t Root_ = XCB_NONE;
    std::array<xcb_atom_t, static_cast<std::size_t>(TAtom::Count)> Atoms_{};
    xcb_window_t CheckWindow_ = XCB_NONE;
    bool Redirected_ = false;  // some client redirects the root's substructure
    xcb_window_t TimeWindow_ = XCB_NONE;  // a window of the session's own, never mapped
    std::vector<xcb_atom_t> SupportedAtoms_;
    std::deque<TReply<xcb_generic_event_t>> Pending_;
    xcb_timestamp_t LastPointerPress_ = XCB_CURRENT_TIME;
};

}  // namespace lintaro::platform::x11
