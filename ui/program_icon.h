#pragma once

#include <QPixmap>

namespace lintaro::ui {

// The program's picture, 32 x 32 pixels in at most 16 colours, as XPM lines.
const char* const* ProgramIconXpm();

// The same picture as a pixmap, decoded once per application object (needs one).
QPixmap ProgramIconPixmap();

}  // namespace lintaro::ui
