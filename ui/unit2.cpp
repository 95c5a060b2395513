/*
 * Passes TForm2's own Qt meta-object to the shared TLessonForm constructor.
 */
#include "ui/unit2.h"

namespace lintaro::ui {

TForm2* Form2 = nullptr;

TForm2::TForm2() : TLessonForm(staticMetaObject) {}

}  // namespace lintaro::ui
