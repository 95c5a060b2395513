/*
 * Passes TForm4's own Qt meta-object to the shared TLessonForm constructor.
 */
#include "ui/unit5.h"

namespace lintaro::ui {

TForm4* Form4 = nullptr;

TForm4::TForm4() : TLessonForm(staticMetaObject) {}

}  // namespace lintaro::ui
