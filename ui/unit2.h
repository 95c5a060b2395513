#pragma once

#include "ui/lesson_form.h"

namespace lintaro::ui {

// The LEN lesson window.
class TForm2 : public TLessonForm {
    Q_OBJECT
public:
    TForm2();
};

extern TForm2* Form2;

}  // namespace lintaro::ui
