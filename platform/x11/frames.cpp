#include "platform/x11/frames.h"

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

int Kind(Qt::WindowFlags nativeFlags) {
    return int(nativeFlags);
}

// What is known and asked in this run, by window kind: the frame a window
// manager draws depends on the window's type and decoration hints, which its
// flags give. Another window manager may frame windows otherwise.
struct TFrames {
    std::map<int, QMargins> Known;
    std::map<int, QPointer<QWindow>> Asked;  // never-mapped windows whose frame was asked for
};

TFrames& Frames(TSession* session) {
    static TFrames* frames = nullptr;
    if (!frames) {
        frames = new TFrames;
        QObject::connect(session, &TSession::WindowManagerChanged, session, [] {
            for (auto& [kind, probe] : frames->Asked) delete probe;
            *frames = {};
        });
    }
    return *frames;
}

void Learn(TSession* session, int kind, const QMargins& frame) {
    TFrames& frames = Frames(session);
    frames.Known[kind] = frame;
    if (const auto asked = frames.Asked.find(kind); asked != frames.Asked.end()) {
        if (asked->second) asked->second->deleteLater();
        frames.Asked.erase(asked);
    }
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

// The frame around a window: _NET_FRAME_EXTENTS where the window manager sets
// it, else the frame window it reparented the window into (twm, ctwm).
std::optional<QMargins> MeasuredFrame(TSession* session, xcb_window_t id, bool extentsComing) {
    if (std::optional<QMargins> extents = session->FrameExtents(id)) return extents;
    if (extentsComing) return std::nullopt;
    const std::optional<QRect> outer = session->ReparentingFrame(id);
    const std::optional<QRect> inner = InnerGeometry(session->QtConnection(), session->Root(), id);
    if (!outer || !inner) return std::nullopt;
    return QMargins(inner->left() - outer->left(), inner->top() - outer->top(), outer->right() - inner->right(),
                    outer->bottom() - inner->bottom());
}

}  // namespace

std::optional<QMargins> KnownFrame(Qt::WindowFlags nativeFlags) {
    TSession* session = TSession::Get();
    if (!session) return std::nullopt;
    if (!session->FramesWindows()) return QMargins();
    TFrames& frames = Frames(session);
    const int kind = Kind(nativeFlags);
    if (const auto known = frames.Known.find(kind); known != frames.Known.end()) return known->second;
    // An answer may have come since the request went out; the X server tells
    // what is set at once. fluxbox lists the request and never answers it
    // (measured: nothing within 2 s), and is asked nothing more that waits.
    const auto asked = frames.Asked.find(kind);
    if (asked == frames.Asked.end() || !asked->second) return std::nullopt;
    const std::optional<QMargins> answer = session->FrameExtents(Id(asked->second));
    if (answer) Learn(session, kind, *answer);
    return answer;
}

void LearnFrameAhead(Qt::WindowFlags nativeFlags, QSize fixedSize) {
    TSession* session = TSession::Get();
    if (!session || !session->Supported(TAtom::NetRequestFrameExtents)) return;
    const int kind = Kind(nativeFlags);
    if (Frames(session).Known.count(kind) || Frames(session).Asked.count(kind)) return;
    auto* probe = new QWindow;
    probe->setFlags(nativeFlags);
    // openbox frames a window that can be resized with a grip below it.
    probe->resize(fixedSize);
    probe->setMinimumSize(fixedSize);
    probe->setMaximumSize(fixedSize);
    const xcb_window_t id = Id(probe);
    Frames(session).Asked[kind] = probe;
    // The answer is a property on the window, heard on the session's own
    // connection: the window is watched before the request goes out on it.
    session->Watch(id);
    session->SendToRoot(id, TAtom::NetRequestFrameExtents);
    QObject::connect(session, &TSession::FrameMayHaveChanged, probe, [session, id, kind](quint32 changed) {
        if (changed != id) return;
        if (const std::optional<QMargins> frame = session->FrameExtents(id)) Learn(session, kind, *frame);
    });
}

void WhenFramed(QWindow* window, QObject* context, std::function<void(QMargins frame)> framed) {
    TSession* session = TSession::Get();
    if (!session || !session->FramesWindows()) return;
    const xcb_window_t id = Id(window);
    session->Watch(id);
    // KWin and fvwm set _NET_FRAME_EXTENTS once they have framed the window;
    // twm and ctwm set none and reparent the window into a frame window of
    // their own, whose geometry gives the frame.
    const bool extentsComing = session->Supported(TAtom::NetFrameExtents);
    if (session->Supported(TAtom::NetRequestFrameExtents) && !Frames(session).Known.count(Kind(window->flags())))
        session->SendToRoot(id, TAtom::NetRequestFrameExtents);
    auto connection = std::make_shared<QMetaObject::Connection>();
    const QPointer<QWindow> watched(window);
    *connection = QObject::connect(
        session, &TSession::FrameMayHaveChanged, context,
        [session, id, watched, extentsComing, connection, framed = std::move(framed)](quint32 changed) {
            if (changed != id || !watched) return;
            const std::optional<QMargins> frame = MeasuredFrame(session, id, extentsComing);
            if (!frame) return;
            QObject::disconnect(*connection);
            Learn(session, Kind(watched->flags()), *frame);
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

void MoveInner(QWindow* window, QPoint devicePosition) {
    TSession* session = TSession::Get();
    if (!session) return;
    const uint32_t position[] = {static_cast<uint32_t>(devicePosition.x()), static_cast<uint32_t>(devicePosition.y())};
    xcb_configure_window(session->QtConnection(), Id(window), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(session->QtConnection());
}

}  // namespace lintaro::platform::x11
