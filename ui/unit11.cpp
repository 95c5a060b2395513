/*
 * Passes TForm10's own Qt meta-object to the shared TLessonForm constructor.
 */
#include "ui/unit11.h"

namespace lintaro::ui {

TForm10* Form10 = nullptr;

TForm10::TForm10() : TLessonForm(staticMetaObject) {}

}  // namespace lintaro::ui
