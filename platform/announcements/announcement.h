#pragma once

#include <QString>

namespace lintaro::platform {

// Tells a screen reader what has just changed where the focus is not (a
// lesson's grade when the lesson closes). The message becomes the description
// of the focus in the window the learner comes to next, and of each control
// that takes the focus there, until the focus leaves that window: a reader
// speaks it with the focus that window gives, and again with every focus the
// learner moves to, so a key that cuts the speech short does not lose it.
// Where no control of that window can take the focus, the window itself
// carries it, spoken as it is activated and when asked where the focus is.
// The messages of one change are spoken together. Nothing changes on the screen.
void Announce(const QString& message);

}  // namespace lintaro::platform
