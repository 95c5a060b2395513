/*
 * Passes TForm3's own Qt meta-object to the shared TLessonForm constructor.
 */
#include "ui/unit3.h"

namespace lintaro::ui {

TForm3* Form3 = nullptr;

TForm3::TForm3() : TLessonForm(staticMetaObject) {}

}  // namespace lintaro::ui
