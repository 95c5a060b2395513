#pragma once

#include "ui/lesson_form.h"

namespace lintaro::ui {

// The VAL lesson window.
class TForm11 : public TLessonForm {
    Q_OBJECT
public:
    TForm11();
};

extern TForm11* Form11;

}  // namespace lintaro::ui
