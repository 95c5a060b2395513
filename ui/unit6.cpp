/*
 * Passes TForm5's own Qt meta-object to the shared TLessonForm constructor.
 */
#include "ui/unit6.h"

namespace lintaro::ui {

TForm5* Form5 = nullptr;

TForm5::TForm5() : TLessonForm(staticMetaObject) {}

}  // namespace lintaro::ui
