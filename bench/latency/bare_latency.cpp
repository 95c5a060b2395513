// The limit under the floors: no toolkit at all. A bare xcb client maps a
// window of a lesson's size, made ahead, when a real click on its main window
// arrives, and sends its first frame (one MIT-SHM image, as Qt sends one) once
// the window is exposed; then unmaps it and does it again. Prints the same
// showing lines as the Qt programs (see showing_meter.h), with the reply waits
// of its own connection between the click and the frame.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "x_traffic.h"
#include "xtest_input.h"

namespace {

constexpr int MainWidth = 520, MainHeight = 300;   // the program's main window, roughly
constexpr int LessonWidth = 492, LessonHeight = 373;  // a lesson's client area
constexpr int Showings = 3;
// The pauses of the Qt programs' scripts (script.cpp): between a result and the
// next action, between the pointer's arrival and the press, and the press.
constexpr int SettleMs = 200, PointMs = 120, PressMs = 60;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "latency: %s\n", what);
    std::exit(2);
}

using TEvent = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

class TBareClient {
public:
    TBareClient() {
        Connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(Connection_)) Fail("cannot open the display");
        Screen_ = xcb_setup_roots_iterator(xcb_get_setup(Connection_)).data;
        latency::WatchConnection(Connection_);
        Protocols_ = Input_.Atom("WM_PROTOCOLS");
        DeleteWindow_ = Input_.Atom("WM_DELETE_WINDOW");
        latency::SetInputExtension(-1);
        Main_ = Window(MainWidth, MainHeight, "Lintaro", XCB_NONE);
        Lesson_ = Window(LessonWidth, LessonHeight, "Lesson", Main_);
        AttachImage();
    }
    ~TBareClient() { xcb_disconnect(Connection_); }

    void Run() {
        Map(Main_);
        for (int showing = 0; showing < Showings; ++showing) {
            const char* label = showing == 0 ? "bare xcb window, first" : "bare xcb window, again";
            Show(label);
            xcb_unmap_window(Connection_, Lesson_);
            xcb_flush(Connection_);
            WaitFor(XCB_UNMAP_NOTIFY, Lesson_);
        }
    }

private:
    xcb_window_t Window(int width, int height, const char* title, xcb_window_t transientFor) {
        const xcb_window_t window = xcb_generate_id(Connection_);
        const std::uint32_t values[] = {Screen_->white_pixel, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                                                  XCB_EVENT_MASK_BUTTON_RELEASE |
                                                                  XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                                                  XCB_EVENT_MASK_FOCUS_CHANGE};
        xcb_create_window(Connection_, XCB_COPY_FROM_PARENT, window, Screen_->root, 100, 100, std::uint16_t(width),
                          std::uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, Screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_change_property(Connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            std::uint32_t(std::strlen(title)), title);
        xcb_change_property(Connection_, XCB_PROP_MODE_REPLACE, window, Protocols_, XCB_ATOM_ATOM, 32, 1,
                            &DeleteWindow_);
        // WM_HINTS asking for the keyboard (flags InputHint, input 1): KWin activates no window without it.
        const std::uint32_t hints[9] = {1, 1};
        xcb_change_property(Connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                            hints);
        if (transientFor != XCB_NONE)
            xcb_change_property(Connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                                XCB_ATOM_WINDOW, 32, 1, &transientFor);
        return window;
    }

    void AttachImage() {
        const int bytes = LessonWidth * LessonHeight * 4;
        const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id < 0) Fail("no shared memory for the frame");
        void* pixels = shmat(id, nullptr, 0);
        std::memset(pixels, 0xd4, bytes);
        Segment_ = xcb_generate_id(Connection_);
        xcb_shm_attach(Connection_, Segment_, std::uint32_t(id), 0);
        Gc_ = xcb_generate_id(Connection_);
        xcb_create_gc(Connection_, Gc_, Lesson_, 0, nullptr);
        xcb_flush(Connection_);
        shmctl(id, IPC_RMID, nullptr);  // gone once both sides have let go
    }

    void Map(xcb_window_t window) {
        xcb_map_window(Connection_, window);
        xcb_flush(Connection_);
        WaitFor(XCB_EXPOSE, window);
    }

    TEvent NextEvent() {
        TEvent event(xcb_wait_for_event(Connection_), &std::free);
        if (!event) Fail("the X connection ended");
        const std::uint8_t type = event->response_type & 0x7f;
        if ((type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) && EventWindow(event.get()) == Main_)
            MainFocused_ = type == XCB_FOCUS_IN;
        return event;
    }

    void WaitFor(std::uint8_t type, xcb_window_t window) {
        for (;;) {
            const TEvent event = NextEvent();
            if ((event->response_type & 0x7f) == type && EventWindow(event.get()) == window) return;
        }
    }

    // The window manager places the main window where it likes (KWin moves it
    // after it has activated it): the click goes to its centre as it is then.
    QPoint MainCentre() {
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
            xcb_translate_coordinates_reply(
                Connection_, xcb_translate_coordinates(Connection_, Main_, Screen_->root, 0, 0), nullptr),
            &std::free);
        if (!at) Fail("the main window has no place on the screen");
        return {at->dst_x + MainWidth / 2, at->dst_y + MainHeight / 2};
    }

    // A click is given, as in the Qt programs, once the window manager has made the main window active.
    void WaitUntilMainFocused() {
        while (!MainFocused_) NextEvent();
    }

    static xcb_window_t EventWindow(const xcb_generic_event_t* event) {
        switch (event->response_type & 0x7f) {
            case XCB_EXPOSE: return reinterpret_cast<const xcb_expose_event_t*>(event)->window;
            case XCB_UNMAP_NOTIFY: return reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window;
            case XCB_BUTTON_RELEASE: return reinterpret_cast<const xcb_button_release_event_t*>(event)->event;
            case XCB_FOCUS_IN:
            case XCB_FOCUS_OUT: return reinterpret_cast<const xcb_focus_in_event_t*>(event)->event;
            default: return XCB_NONE;
        }
    }

    void Show(const char* label) {
        WaitUntilMainFocused();
        usleep(SettleMs * 1000);
        Input_.MoveTo(MainCentre());
        usleep(PointMs * 1000);
        Input_.PressButton();
        usleep(PressMs * 1000);
        Input_.ReleaseButton();
        WaitFor(XCB_BUTTON_RELEASE, Main_);
        const std::int64_t arrival = latency::LastButtonReleaseArrival();
        const latency::TReplyWaits before = latency::ReplyWaitsSoFar();
        std::int64_t sent = 0;
        latency::ExpectFrame(Lesson_, [&sent](std::int64_t at) { sent = at; });
        xcb_map_window(Connection_, Lesson_);
        xcb_flush(Connection_);
        const std::int64_t mapped = latency::NowNs();
        WaitFor(XCB_EXPOSE, Lesson_);
        const std::int64_t exposed = latency::NowNs();
        xcb_shm_put_image(Connection_, Lesson_, Gc_, LessonWidth, LessonHeight, 0, 0, LessonWidth, LessonHeight, 0,
                          0, Screen_->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, Segment_, 0);
        xcb_flush(Connection_);
        const latency::TReplyWaits after = latency::ReplyWaitsSoFar();
        const auto ms = [arrival](std::int64_t at) { return double(at - arrival) / 1e6; };
        std::printf("showing\t%s\t%.3f\t0\t-1\t%.3f\t%.3f\t%.3f\t%d\t%.3f\n", label, ms(sent), ms(mapped),
                    ms(exposed), ms(sent), after.Count - before.Count, double(after.InsideNs - before.InsideNs) / 1e6);
        std::fflush(stdout);
    }

    TXTestInput Input_;
    xcb_connection_t* Connection_ = nullptr;
    xcb_screen_t* Screen_ = nullptr;
    xcb_atom_t Protocols_ = XCB_NONE, DeleteWindow_ = XCB_NONE;
    xcb_window_t Main_ = XCB_NONE, Lesson_ = XCB_NONE;
    xcb_shm_seg_t Segment_ = XCB_NONE;
    xcb_gcontext_t Gc_ = XCB_NONE;
    bool MainFocused_ = false;
};

}  // namespace

int main() {
    alarm(60);  // a showing that never comes ends the run rather than the round
    TBareClient client;
    client.Run();
    return 0;
}
