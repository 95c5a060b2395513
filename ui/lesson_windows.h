#pragma once

namespace lintaro::ui {

class TLessonForm;

// The window of lesson 1 to 9 (button order), through its window reference.
TLessonForm* LessonWindow(int number);

}  // namespace lintaro::ui
