#pragma once

#include <string_view>
#include <vector>

#include "core/rtf_writer.h"

namespace lintaro {

// Times New Roman in its Cyrillic (Windows-1251) and Western character sets,
// and the Symbol font, as the program's documents name them.
inline const TRtfFont TimesNewRomanCyr{"Times New Roman Cyr", 204, "Times New Roman"};
inline const TRtfFont TimesNewRoman{"Times New Roman", 0, ""};
inline const TRtfFont SymbolFont{"Symbol", 2, ""};

// Splits a text into runs of the given style in Times New Roman: Cyrillic
// letters in its Cyrillic face, other letters in its Western face. Blanks,
// digits and punctuation stay in the run they stand in; those before the
// first letter join it, and a text without letters is one Cyrillic-face run.
// The style's own font is ignored.
std::vector<TRtfRun> TimesRuns(std::string_view text, const TRtfFormat& style);

}  // namespace lintaro
