#pragma once

#include "core/rtf_fonts.h"

namespace lintaro::ui {

// Arial as the windows' own documents name it; Cyrillic, so that Russian titles need no \u escapes.
inline const TRtfFont ArialFont{"Arial", 204, ""};

}  // namespace lintaro::ui
