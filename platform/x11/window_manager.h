#pragma once

#include <Qt>
#include <functional>

class QObject;
class QWindow;

// What the program asks of the desktop's window manager that Qt has no call
// for, and what it has measured of the window managers it meets, but for the
// frames they draw (frames.h).
namespace lintaro::platform::x11 {

// Opens the X session at start-up, before any window is shown, so that the
// first showing does not pay for it. Does nothing off X11.
void StartSession();

// Whether the program runs on X11 and, there, whether a window manager runs
// that names itself: without one nothing activates a window but the program
// (twm, which names no check window and keeps no active window, only frames
// the windows: frames.h).
enum class TWindowManager { NotX11, Absent, Running };
TWindowManager WindowManager();

// Calls changed whenever a window manager starts or ends, for as long as context lives.
void OnWindowManagerChanged(QObject* context, std::function<void()> changed);

// Asks task bars and pagers to leave the unmapped window out, so the program
// keeps one entry. Qt adds its own states to these when it maps the window.
void SkipTaskBar(QWindow* window);

// The X server's time now (one round trip); zero off X11.
quint32 ServerTimeNow();

// The X server's time of the learner's last input that Qt has taken: a key,
// a button, or a window manager's close request (sent for the learner's
// Alt+F4 or title-bar click); zero before any, and off X11.
quint32 LastInputTime();

// The window a click went to while a modal window blocked it, if the click
// came after time (the server's) and the modal window is still the same:
// Qt drops such a click. A click given at once after the key that closes a
// modal window can reach the program before the window manager's close request
// does (measured under openbox and xfwm4 on two loaded cores).
QWindow* ClickBlockedAfter(quint32 time);

// The program's window that has the keyboard: on X11 the one the X server gives
// the input focus, which stays while a window manager's key grab (mutter's for
// Alt+F4) makes Qt report no window active; elsewhere Qt's focus window.
QWindow* KeyboardWindow();

// The learner pressed a pointer button after time (the server's), on any window.
bool PointerPressedAfter(quint32 time);

// Activates the window again as another of the program's windows closes at
// closedAt (the server's time, taken before the window goes): without a window
// manager nothing else would. While the program has the keyboard
// (KeyboardWindow), the window takes it at once.
void ReturnActivation(QWindow* window, quint32 closedAt);

// Asks a window manager that has just started to activate the window as soon
// as it manages it.
void ActivateOnceManaged(QWindow* window);

// Gives the mapped window the input focus, stamped with the server's time
// given, which Qt then reports as its activation. Qt's own request without a
// window manager carries the time of the last input the program saw, older
// than the focus's last change, and is ignored. A focus change the learner
// makes later (a click) still wins.
void TakeInputFocus(QWindow* window, quint32 time);

}  // namespace lintaro::platform::x11
