#pragma once

#include "ui/lesson_form.h"

namespace lintaro::ui {

// The LEFT$ lesson window.
class TForm3 : public TLessonForm {
    Q_OBJECT
public:
    TForm3();
};

extern TForm3* Form3;

}  // namespace lintaro::ui
