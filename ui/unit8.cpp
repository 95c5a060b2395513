/*
 * Passes TForm7's own Qt meta-object to the shared TLessonForm constructor.
 */
#include "ui/unit8.h"

namespace lintaro::ui {

TForm7* Form7 = nullptr;

TForm7::TForm7() : TLessonForm(staticMetaObject) {}

}  // namespace lintaro::ui
