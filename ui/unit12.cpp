/*
 * Passes TForm11's own Qt meta-object to the shared TLessonForm constructor.
 */
#include "ui/unit12.h"

namespace lintaro::ui {

TForm11* Form11 = nullptr;

TForm11::TForm11() : TLessonForm(staticMetaObject) {}

}  // namespace lintaro::ui
