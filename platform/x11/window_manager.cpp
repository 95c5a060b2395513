#include "platform/x11/window_manager.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWindow>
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

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE:
                LastInput = reinterpret_cast<const xcb_key_press_event_t*>(event)->time;
                break;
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
                    client->data.data32[1] != XCB_CURRENT_TIME)
                    LastInput = client->data.data32[1];
                break;
            }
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
