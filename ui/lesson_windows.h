#pragma once

#include <vector>

#include "platform/forms/form.h"

namespace lintaro::ui {

class TLessonForm;

// The created window of lesson 1 to 9 (button order): the one of the class the
// catalogue names for that lesson. Throws std::out_of_range for other numbers.
TLessonForm* LessonWindow(int number);

// Throws std::logic_error unless every lesson of the catalogue has exactly one
// window among forms.
void CheckLessonWindows(const std::vector<platform::TForm*>& forms);

}  // namespace lintaro::ui
