#pragma once

#include "ui/lesson_form.h"

namespace lintaro::ui {

// The MID$ lesson window.
class TForm5 : public TLessonForm {
    Q_OBJECT
public:
    TForm5();
};

extern TForm5* Form5;

}  // namespace lintaro::ui
