/*
 * Passes TForm8's own Qt meta-object to the shared TLessonForm constructor.
 */
#include "ui/unit10.h"

namespace lintaro::ui {

TForm8* Form8 = nullptr;

TForm8::TForm8() : TLessonForm(staticMetaObject) {}

}  // namespace lintaro::ui
