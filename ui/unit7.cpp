/*
 * Passes TForm6's own Qt meta-object to the shared TLessonForm constructor.
 */
#include "ui/unit7.h"

namespace lintaro::ui {

TForm6* Form6 = nullptr;

TForm6::TForm6() : TLessonForm(staticMetaObject) {}

}  // namespace lintaro::ui
