#pragma once

#include <vector>

namespace lintaro::platform {

class TForm;

// Once first is shown, asks ahead for the frames of the kinds of window the
// forms are shown as; once it has painted for the first time, builds the
// deferred controls of forms, in their order, one slice per turn of the event
// loop: input that arrives meanwhile waits for one slice at most, and a form is
// complete before a learner can open it. Native windows are not made ahead: a
// screen reader lists every top-level window that has one, shown or not.
void CompleteAfterFirstPaint(TForm* first, const std::vector<TForm*>& forms);

}  // namespace lintaro::platform
