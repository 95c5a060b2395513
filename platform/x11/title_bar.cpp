/*
 * Replaces a window's whole Motif hints property and can delete its icon property, both over Qt's
 * own connection, so the X server handles them after what Qt has already sent there.
 */
#include "platform/x11/title_bar.h"

#include <QWindow>
#include <cstdint>

#include "platform/x11/x11_session.h"

namespace lintaro::platform::x11 {

namespace {

// The Motif window-manager hints, as window managers read _MOTIF_WM_HINTS.
enum : uint32_t {
    MotifFunctions = 1u << 0,
    MotifDecorations = 1u << 1,
    FunctionMove = 1u << 2,
    FunctionMinimise = 1u << 3,
    FunctionClose = 1u << 5,
    DecorationBorder = 1u << 1,
    DecorationTitle = 1u << 3,
    DecorationMenu = 1u << 4,
    DecorationMinimise = 1u << 5,
};

}  // namespace

void SetTitleBarItems(QWindow* window, bool minimise, bool icon) {
    TSession* session = TSession::Get();
    // winId() would create a native window where there is none, so the handle is checked first.
    if (!session || !window->handle()) return;
    const auto id = xcb_window_t(window->winId());
    const uint32_t functions = FunctionMove | FunctionClose | (minimise ? FunctionMinimise : 0);
    const uint32_t decorations = DecorationBorder | DecorationTitle | DecorationMenu | (minimise ? DecorationMinimise : 0);
    // The first field marks the next two as set. With minimise they are 4+32+8=44 and
    // 2+8+16+32=58, without it 36 and 26.
    const uint32_t hints[5] = {MotifFunctions | MotifDecorations, functions, decorations, 0, 0};
    xcb_connection_t* connection = session->QtConnection();
    const xcb_atom_t motif = session->Atom(TAtom::MotifWmHints);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
    // Passing true for icon leaves the property as it is; it does not restore a deleted one.
    if (!icon) xcb_delete_property(connection, id, session->Atom(TAtom::NetWmIcon));
    xcb_flush(connection);
}

}  // namespace lintaro::platform::x11
