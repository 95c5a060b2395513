#pragma once

#include <string>

#include "rtf/document.h"

namespace lintaro::ui {

// The main window's introduction: the heading and the paragraph above the lesson buttons.
rtf::TDocument MainIntroductionDocument();
std::string MainIntroductionRtf();

}  // namespace lintaro::ui
