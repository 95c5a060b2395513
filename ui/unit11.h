#pragma once

#include "ui/lesson_form.h"

namespace lintaro::ui {

// The STR$ lesson window.
class TForm10 : public TLessonForm {
    Q_OBJECT
public:
    TForm10();
};

extern TForm10* Form10;

}  // namespace lintaro::ui
