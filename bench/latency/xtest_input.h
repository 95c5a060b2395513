#pragma once

#include <xcb/xcb.h>

#include <QPoint>
#include <vector>

// Real input through the X server: XTest requests on a connection of its own,
// so that the events reach the windows as a person's would, window manager
// grabs included. Each call only writes its requests; nothing waits for a reply.
class TXTestInput {
public:
    TXTestInput();  // on $DISPLAY; exits the process when XTest is missing
    ~TXTestInput();
    TXTestInput(const TXTestInput&) = delete;
    TXTestInput& operator=(const TXTestInput&) = delete;

    void MoveTo(QPoint global);
    void PressButton();
    void ReleaseButton();
    void Tap(std::vector<xcb_keysym_t> chord);  // presses the keys in order, releases them in reverse
    xcb_atom_t Atom(const char* name);
    int MajorOpcode(const char* extension);  // -1 when the server has none

private:
    xcb_keycode_t KeyCode(xcb_keysym_t keysym);
    void Fake(std::uint8_t type, std::uint8_t detail, QPoint at = {});
    xcb_connection_t* Connection_ = nullptr;
    xcb_window_t Root_ = XCB_NONE;
};
