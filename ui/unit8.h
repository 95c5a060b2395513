#pragma once

#include "ui/lesson_form.h"

namespace lintaro::ui {

// The CHR$ lesson window.
class TForm7 : public TLessonForm {
    Q_OBJECT
public:
    TForm7();
};

extern TForm7* Form7;

}  // namespace lintaro::ui
