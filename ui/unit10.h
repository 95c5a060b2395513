#pragma once

#include "ui/lesson_form.h"

namespace lintaro::ui {

// The ASC lesson window.
class TForm8 : public TLessonForm {
    Q_OBJECT
public:
    TForm8();
};

extern TForm8* Form8;

}  // namespace lintaro::ui
