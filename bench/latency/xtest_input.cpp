/*
 * Plays pointer and keyboard input into the X server by queuing XTest fake events. The constructor
 * opens the connection that every method uses, picks the root window the events carry and proves
 * the extension is there. Fake only queues a request, so each input method flushes once its batch
 * is complete. The lookups of atoms, opcodes and key codes are round trips, and their malloc'ed
 * replies are freed through unique_ptr.
 */
#include "xtest_input.h"

#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "latency: %s\n", what);
    std::exit(2);
}

}  // namespace

TXTestInput::TXTestInput() {
    int screenNumber = 0;
    Connection_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    if (xcb_connection_has_error(Connection_)) Fail("cannot open the display for XTest input");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(Connection_));
    // A display such as :0.1 sets screenNumber to 1, which takes one step along the list of
    // screens.
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
    Root_ = screens.data->root;
    std::unique_ptr<xcb_test_get_version_reply_t, decltype(&std::free)> version(
        xcb_test_get_version_reply(Connection_, xcb_test_get_version(Connection_, 2, 2), nullptr), &std::free);
    // The reply doubles as the presence test: a request to an absent extension yields null.
    if (!version) Fail("the X server has no XTest extension");
}

TXTestInput::~TXTestInput() {
    xcb_disconnect(Connection_);
}

xcb_atom_t TXTestInput::Atom(const char* name) {
    // The 0 (only_if_exists) makes the server create a name it lacks, so XCB_NONE means the
    // request failed.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(Connection_, xcb_intern_atom(Connection_, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : XCB_NONE;
}

int TXTestInput::MajorOpcode(const char* extension) {
    std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(Connection_,
                                  xcb_query_extension(Connection_, std::strlen(extension), extension), nullptr),
        &std::free);
    // The server answers for an unknown extension too, with present at 0, so both must be checked.
    return reply && reply->present ? reply->major_opcode : -1;
}

xcb_keycode_t TXTestInput::KeyCode(xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(Connection_);
    // Both ends are inclusive: 8 to 255 makes 248 codes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(
            Connection_, xcb_get_keyboard_mapping(Connection_, setup->min_keycode, count), nullptr),
        &std::free);
    if (!mapping) Fail("no keyboard mapping");
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    // One row of perCode keysyms per key code. A match in any column counts, and the column is
    // dropped, so a shifted symbol needs its Shift in the chord.
    for (int code = 0; code < count; ++code)
        for (int column = 0; column < perCode; ++column)
            if (keysyms[code * perCode + column] == keysym) return xcb_keycode_t(setup->min_keycode + code);
    Fail("a key the benchmark presses is not on the keyboard");
}

void TXTestInput::Fake(std::uint8_t type, std::uint8_t detail, QPoint at) {
    xcb_test_fake_input(Connection_, type, detail, XCB_CURRENT_TIME, Root_, std::int16_t(at.x()),
                        std::int16_t(at.y()), 0);
}

void TXTestInput::MoveTo(QPoint global) {
    Fake(XCB_MOTION_NOTIFY, 0, global);
    xcb_flush(Connection_);
}

void TXTestInput::PressButton() {
    Fake(XCB_BUTTON_PRESS, 1);
    xcb_flush(Connection_);
}

void TXTestInput::ReleaseButton() {
    Fake(XCB_BUTTON_RELEASE, 1);
    xcb_flush(Connection_);
}

void TXTestInput::Tap(std::vector<xcb_keysym_t> chord) {
    std::vector<xcb_keycode_t> codes;
    // All codes are found before the first press: KeyCode waits for the server and may exit the
    // process, which must not happen with keys held down.
    for (xcb_keysym_t keysym : chord) codes.push_back(KeyCode(keysym));
    for (xcb_keycode_t code : codes) Fake(XCB_KEY_PRESS, code);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) Fake(XCB_KEY_RELEASE, *code);
    xcb_flush(Connection_);
}
