#pragma once

#include "ui/lesson_form.h"

namespace lintaro::ui {

// The INSTR lesson window.
class TForm6 : public TLessonForm {
    Q_OBJECT
public:
    TForm6();
};

extern TForm6* Form6;

}  // namespace lintaro::ui
