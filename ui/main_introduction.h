#pragma once

#include <string>

namespace lintaro::ui {

// The main window's introduction: the heading and the paragraph above the lesson buttons, as RTF.
std::string MainIntroductionRtf();

}  // namespace lintaro::ui
