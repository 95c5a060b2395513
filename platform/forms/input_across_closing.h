#pragma once

#include <QtGlobal>

class QWidget;

namespace lintaro::platform {

// Hands the activation on to takingOver as another of the program's windows
// closes, with closedAt the X server's time taken before that window hides.
// Sees that what the learner does right after goes where the learner means it,
// however late the program or the window manager hears of the closing:
//
// - Called before the closing window hides, while it has the keyboard, the
//   keyboard moves to takingOver at once, so a key pressed once the program has
//   handled the closing reaches takingOver, also before the window manager has
//   moved the focus itself.
// - A key pressed before that reaches the closing window, and Qt gives it to
//   that window's hidden widgets. Such keys go to takingOver.
// - A click on another window: Qt asks for that window's activation stamped
//   with the click's time, older than closedAt when the program closed the
//   window after the click was made (as it does under load), so the program's
//   own request wins. Such a click activates its window again, stamped now.
// - A window manager that activates another window on its own once the closed
//   one went (xfwm4 picks the main window) is asked once more, stamped now, for
//   takingOver; unless the learner pressed a pointer button since asking for the
//   closing: then the window manager gave the focus on that click, whose own
//   press reaches the program only after the focus change. Keys that reach the
//   picked window until the focus moves again go to takingOver.
void HandActivationOn(QWidget* takingOver, quint32 closedAt);

// The program has shown and activated the window (a lesson the learner's key
// opened, say): it takes over from any window the activation was handed to.
void ShownAndActivated(QWidget* window);

}  // namespace lintaro::platform
