#include "platform/x11/window_manager.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <map>
#include <memory>

#include "platform/x11/x11_session.h"

namespace lintaro::platform::x11 {

namespace {

xcb_window_t Id(QWindow* window) {
    return static_cast<xcb_window_t>(window->winId());
}

// The program's window with the X id, if any.
QWindow* WindowOf(xcb_window_t id) {
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && Id(window) == id) return window;
    return nullptr;
}

// The frames measured in this run, by window kind: the frame a window manager
// draws depends on the window's type and decoration hints, which its flags give.
std::map<int, QMargins>& KnownFrames() {
    static std::map<int, QMargins> frames;
    return frames;
}

int Kind(QWindow* window) {
    return int(window->flags());
}

std::optional<QRect> InnerGeometry(xcb_connection_t* connection, xcb_window_t root, xcb_window_t id) {
    const auto originCookie = xcb_translate_coordinates(connection, id, root, 0, 0);
    const auto geometryCookie = xcb_get_geometry(connection, id);
    const TReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection, originCookie, nullptr));
    const TReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    if (!origin || !geometry) return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// The frame around a mapped window: _NET_FRAME_EXTENTS where the window manager
// sets it, else the frame window it reparented the window into (twm, fvwm).
std::optional<QMargins> MeasuredFrame(TSession* session, xcb_window_t id, bool extentsComing) {
    if (std::optional<QMargins> extents = session->FrameExtents(id)) return extents;
    if (extentsComing) return std::nullopt;
    const std::optional<QRect> outer = session->ReparentingFrame(id);
    const std::optional<QRect> inner = InnerGeometry(session->QtConnection(), session->Root(), id);
    if (!outer || !inner) return std::nullopt;
    return QMargins(inner->left() - outer->left(), inner->top() - outer->top(), outer->right() - inner->right(),
                    outer->bottom() - inner->bottom());
}

// fluxbox lists the frame-extents request in _NET_SUPPORTED and never answers
// it (measured: no answer within 2 s). After one request has gone unanswered
// the program learns frames after mapping, as under window managers that do
// not list it.
bool FrameRequestUnanswered = false;

// openbox and xfwm4 answer in 1–3 ms (measured on Xvfb); the wait allows for a
// loaded machine and is spent at most once per run where nothing answers.
constexpr std::chrono::milliseconds FrameRequestDeadline{100};

// Asks the window manager to activate the mapped window, stamped with time;
// false where no window manager runs (or not on X11), and Qt's own request is
// to be used.
bool Activate(QWindow* window, xcb_timestamp_t time) {
    TSession* session = TSession::Get();
    if (!session || !session->Supported(TAtom::NetActiveWindow)) return false;
    constexpr uint32_t fromAnApplication = 1;
    session->SendToRoot(Id(window), TAtom::NetActiveWindow, {fromAnApplication, time}, TSession::TAfter::QtsRequests);
    return true;
}

// Reads the times of the input events Qt takes from its connection, before Qt handles them.
class TInputClock final : public QAbstractNativeEventFilter {
public:
    explicit TInputClock(const TSession* session) : Session_(session) {}

    quint32 LastInput = 0;
    QPointer<QWindow> BlockedClickWindow;
    QPointer<QWindow> BlockingModal;
    quint32 BlockedClickTime = 0;
    std::map<xcb_window_t, quint32> CloseRequests;  // by window, until it unmaps
    std::map<xcb_keycode_t, quint32> KeyPresses;  // the last, by key

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE: {
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                LastInput = key->time;
                if ((event->response_type & 0x7f) == XCB_KEY_PRESS) KeyPresses[key->detail] = key->time;
                break;
            }
            case XCB_BUTTON_PRESS: {
                const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
                LastInput = press->time;
                QWindow* modal = QGuiApplication::modalWindow();
                QWindow* window = modal ? WindowOf(press->event) : nullptr;
                if (window && window != modal && window->type() != Qt::Popup) {
                    BlockedClickWindow = window;
                    BlockingModal = modal;
                    BlockedClickTime = press->time;
                }
                break;
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
                // A request stamped CurrentTime tells nothing of when the learner asked.
                if (client->format == 32 && client->type == Session_->Atom(TAtom::WmProtocols) &&
                    client->data.data32[0] == Session_->Atom(TAtom::WmDeleteWindow) &&
                    client->data.data32[1] != XCB_CURRENT_TIME) {
                    LastInput = client->data.data32[1];
                    CloseRequests[client->window] = client->data.data32[1];
                }
                break;
            }
            case XCB_UNMAP_NOTIFY:
                CloseRequests.erase(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window);
                break;
            default:
                break;
        }
        return false;
    }

private:
    const TSession* Session_;
};

TInputClock* InputClock() {
    static TInputClock* clock = nullptr;
    if (!clock) {
        const TSession* session = TSession::Get();
        if (!session || !qApp) return nullptr;
        clock = new TInputClock(session);
        qApp->installNativeEventFilter(clock);
    }
    return clock;
}

}  // namespace

void StartSession() {
    InputClock();
    if (TSession* session = TSession::Get())
        QObject::connect(session, &TSession::WindowManagerChanged, session, [] {
            // Another window manager may frame windows otherwise, and may answer.
            KnownFrames().clear();
            FrameRequestUnanswered = false;
        });
}

TWindowManager WindowManager() {
    const TSession* session = TSession::Get();
    if (!session) return TWindowManager::NotX11;
    return session->WindowManagerRunning() ? TWindowManager::Running : TWindowManager::Absent;
}

void OnWindowManagerChanged(QObject* context, std::function<void()> changed) {
    if (TSession* session = TSession::Get())
        QObject::connect(session, &TSession::WindowManagerChanged, context, std::move(changed));
}

TFrameKnowledge FrameKnowledge() {
    const TSession* session = TSession::Get();
    if (!session) return TFrameKnowledge::NotX11;
    if (!session->WindowManagerRunning()) return TFrameKnowledge::NoFrame;
    if (session->Supported(TAtom::NetRequestFrameExtents) && !FrameRequestUnanswered)
        return TFrameKnowledge::Requestable;
    return TFrameKnowledge::AfterMapping;
}

std::optional<QMargins> KnownFrame(Qt::WindowFlags nativeFlags) {
    const auto found = KnownFrames().find(int(nativeFlags));
    if (found == KnownFrames().end()) return std::nullopt;
    return found->second;
}

std::optional<QMargins> RequestFrameExtents(QWindow* window) {
    TSession* session = TSession::Get();
    if (!session) return std::nullopt;
    const xcb_window_t id = Id(window);
    // The answer is a property on the window, heard on the session's own queue:
    // the window is watched before the request goes out on the same connection.
    session->Watch(id);
    session->SendToRoot(id, TAtom::NetRequestFrameExtents);
    if (!session->WaitForPropertyChange(id, TAtom::NetFrameExtents, QDeadlineTimer(FrameRequestDeadline))) {
        FrameRequestUnanswered = true;
        return std::nullopt;
    }
    const std::optional<QMargins> frame = session->FrameExtents(id);
    if (frame) KnownFrames()[Kind(window)] = *frame;
    return frame;
}

void LearnFrameAhead(Qt::WindowFlags nativeFlags, QSize fixedSize) {
    TSession* session = TSession::Get();
    if (!session || FrameKnowledge() != TFrameKnowledge::Requestable || KnownFrame(nativeFlags)) return;
    auto* probe = new QWindow;
    probe->setFlags(nativeFlags);
    // openbox frames a window that can be resized with a grip below it.
    probe->resize(fixedSize);
    probe->setMinimumSize(fixedSize);
    probe->setMaximumSize(fixedSize);
    const xcb_window_t id = Id(probe);
    session->Watch(id);
    session->SendToRoot(id, TAtom::NetRequestFrameExtents);
    QObject::connect(session, &TSession::FrameMayHaveChanged, probe, [session, id, probe](quint32 changed) {
        if (changed != id) return;
        if (const std::optional<QMargins> frame = session->FrameExtents(id)) KnownFrames()[Kind(probe)] = *frame;
        probe->deleteLater();
    });
}

void WhenFramed(QWindow* window, QObject* context, std::function<void(QMargins frame)> framed) {
    TSession* session = TSession::Get();
    if (!session) return;
    const xcb_window_t id = Id(window);
    session->Watch(id);
    // KWin sets _NET_FRAME_EXTENTS after mapping; twm and fvwm set none and
    // reparent the window into a frame window of their own, whose geometry
    // gives the frame.
    const bool extentsComing = session->Supported(TAtom::NetFrameExtents);
    auto connection = std::make_shared<QMetaObject::Connection>();
    const QPointer<QWindow> watched(window);
    *connection = QObject::connect(
        session, &TSession::FrameMayHaveChanged, context,
        [session, id, watched, extentsComing, connection, framed = std::move(framed)](quint32 changed) {
            if (changed != id || !watched) return;
            const std::optional<QMargins> frame = MeasuredFrame(session, id, extentsComing);
            if (!frame) return;
            QObject::disconnect(*connection);
            KnownFrames()[Kind(watched)] = *frame;
            framed(*frame);
        });
}

std::optional<QRect> FrameGeometry(QWindow* window) {
    TSession* session = TSession::Get();
    if (!session || !window->handle()) return std::nullopt;
    const xcb_window_t id = Id(window);
    const std::optional<QRect> inner = InnerGeometry(session->QtConnection(), session->Root(), id);
    if (!inner) return std::nullopt;
    return inner->marginsAdded(MeasuredFrame(session, id, false).value_or(QMargins()));
}

void MoveInDevicePixels(QWindow* window, QPoint devicePosition) {
    TSession* session = TSession::Get();
    if (!session) return;
    const uint32_t position[] = {static_cast<uint32_t>(devicePosition.x()), static_cast<uint32_t>(devicePosition.y())};
    xcb_configure_window(session->QtConnection(), Id(window), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(session->QtConnection());
}

void MoveFramed(QWindow* window, QPoint devicePosition) {
    TSession* session = TSession::Get();
    if (!session) return;
    if (!session->Supported(TAtom::NetMoveresizeWindow)) {
        // twm and the like read a plain request by the window's gravity, which is static here.
        MoveInDevicePixels(window, devicePosition);
        return;
    }
    // A window placed before it was created carries north-west gravity, by which
    // KWin reads a plain request as the frame's position (measured: the main
    // window one title bar low). The EWMH request names static gravity itself.
    // The size goes along: fluxbox grows the window by its title bar when the
    // request leaves the size out (measured: 19 px taller).
    const std::optional<QRect> inner = InnerGeometry(session->QtConnection(), session->Root(), Id(window));
    if (!inner) return;
    constexpr uint32_t staticGravity = 10, allFour = 0xfu << 8, fromApplication = 1u << 12;
    session->SendToRoot(Id(window), TAtom::NetMoveresizeWindow,
                        {staticGravity | allFour | fromApplication, uint32_t(devicePosition.x()),
                         uint32_t(devicePosition.y()), uint32_t(inner->width()), uint32_t(inner->height())});
}

void SkipTaskBar(QWindow* window) {
    TSession* session = TSession::Get();
    if (!session) return;
    const xcb_atom_t states[] = {session->Atom(TAtom::NetWmStateSkipTaskbar), session->Atom(TAtom::NetWmStateSkipPager)};
    xcb_change_property(session->QtConnection(), XCB_PROP_MODE_REPLACE, Id(window), session->Atom(TAtom::NetWmState),
                        XCB_ATOM_ATOM, 32, 2, states);
    xcb_flush(session->QtConnection());
}

quint32 ServerTimeNow() {
    TSession* session = TSession::Get();
    return session ? session->ServerTime() : 0;
}

void ReturnActivation(QWindow* window, quint32 closedAt) {
    // When the window that has the focus closes, xfwm4 4.18 passes the focus to
    // the top-most window that is on the task bar and pager: the main window,
    // since every other form skips both (measured: the main window active 1 ms
    // after a code table opened from a lesson closed). It sets the focus with
    // the latest time it has seen, newer than the last input the program saw,
    // and the X server drops a focus change stamped earlier than the last one:
    // Qt's own request, stamped with that last input, then changed nothing. The
    // request is stamped with the server's time taken just before the window
    // closed: not older than the window manager's own change, and older than
    // any input the learner gives after the closing, which window managers let
    // win (mutter let a request stamped later override a click made right
    // after the closing, measured).
    // While one of the program's windows has the keyboard, the keyboard moves
    // at once, before the closing window goes: a window manager moves it only
    // once it has handled the window's going, and until then the X server gives
    // keys to the window under the pointer. Measured under mutter on two loaded
    // cores: the lesson got the focus back 20 ms after the code table had
    // unmapped, and a Space pressed 20 ms after Alt+F4 on a lesson, once the
    // lesson had unmapped, reached no window of the program.
    if (KeyboardWindow() || WindowManager() == TWindowManager::Absent) TakeInputFocus(window, closedAt);
    if (!Activate(window, closedAt)) window->requestActivate();
}

quint32 LastInputTime() {
    const TInputClock* clock = InputClock();
    return clock ? clock->LastInput : 0;
}

QWindow* ClickBlockedAfter(quint32 time) {
    const TInputClock* clock = InputClock();
    if (!clock || !clock->BlockedClickWindow || clock->BlockingModal != QGuiApplication::modalWindow()) return nullptr;
    return clock->BlockedClickTime > time ? clock->BlockedClickWindow.data() : nullptr;
}

QWindow* KeyboardWindow() {
    TSession* session = TSession::Get();
    if (!session) return QGuiApplication::focusWindow();
    return WindowOf(session->InputFocus());
}

quint32 KeyPressedAt(quint32 keycode) {
    const TInputClock* clock = InputClock();
    if (!clock) return 0;
    const auto key = clock->KeyPresses.find(xcb_keycode_t(keycode));
    return key == clock->KeyPresses.end() ? 0 : key->second;
}

quint32 CloseRequestedAt(QWindow* window) {
    const TInputClock* clock = InputClock();
    if (!clock || !window->handle()) return 0;
    const auto request = clock->CloseRequests.find(Id(window));
    return request == clock->CloseRequests.end() ? 0 : request->second;
}

bool PointerPressedAfter(quint32 time) {
    TSession* session = TSession::Get();
    return session && session->PointerPressedAfter(time);
}

void ActivateOnceManaged(QWindow* window) {
    TSession* session = TSession::Get();
    if (!session || !session->WindowManagerRunning()) return;
    // A window manager names itself before it has taken over the windows that
    // are already mapped (openbox --replace, measured), and ignores a request
    // about a window it does not manage yet.
    const xcb_window_t id = Id(window);
    if (session->Manages(id)) {
        Activate(window, ServerTimeNow());
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    const QPointer<QWindow> target(window);
    *connection = QObject::connect(session, &TSession::ClientListChanged, window, [session, id, target, connection] {
        if (!session->WindowManagerRunning()) {
            QObject::disconnect(*connection);
            return;
        }
        if (!target || !session->Manages(id)) return;
        QObject::disconnect(*connection);
        Activate(target, session->ServerTime());
    });
}

void TakeInputFocus(QWindow* window, quint32 time) {
    TSession* session = TSession::Get();
    if (!session) return;
    xcb_set_input_focus(session->QtConnection(), XCB_INPUT_FOCUS_PARENT, Id(window), time);
    xcb_flush(session->QtConnection());
}

}  // namespace lintaro::platform::x11
