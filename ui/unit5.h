#pragma once

#include "ui/lesson_form.h"

namespace lintaro::ui {

// The RIGHT$ lesson window.
class TForm4 : public TLessonForm {
    Q_OBJECT
public:
    TForm4();
};

extern TForm4* Form4;

}  // namespace lintaro::ui
