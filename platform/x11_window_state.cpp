#include "platform/x11_window_state.h"

#include <QString>
#include <QWindow>
#include <cstring>

#include "platform/x11_session.h"

namespace lintaro::platform::x11 {

void PublishForTests(QWindow* window, const char* name, const QString& text) {
    static const bool publishing = qEnvironmentVariableIsSet("LINTARO_X11_TEST_PROPERTIES");
    TSession* session = publishing && window ? TSession::Get() : nullptr;
    if (!session) return;
    xcb_connection_t* connection = session->QtConnection();
    const TReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    if (!atom) return;
    const QByteArray utf8 = text.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom->atom,
                        session->Atom(TAtom::Utf8String), 8, static_cast<uint32_t>(utf8.size()), utf8.constData());
    xcb_flush(connection);
}

}  // namespace lintaro::platform::x11
