#pragma once

#include <string_view>
#include <vector>

#include "rtf/codepage.h"
#include "rtf/document.h"

namespace lintaro {

// The faces the program's documents name: Times New Roman in its Cyrillic
// (Windows-1251) and Western character sets, the Symbol font, and Arial in
// its Cyrillic set, so that Russian titles need no \u escapes.
inline const rtf::TFontRef TimesNewRomanCyr = rtf::MakeFont(
    {.Name = "Times New Roman Cyr", .Charset = rtf::CyrillicCharset, .UnderlyingName = "Times New Roman"});
inline const rtf::TFontRef TimesNewRoman = rtf::MakeFont({.Name = "Times New Roman", .Charset = rtf::WesternCharset});
inline const rtf::TFontRef SymbolFont = rtf::MakeFont({.Name = "Symbol", .Charset = rtf::SymbolCharset});
inline const rtf::TFontRef ArialFont = rtf::MakeFont({.Name = "Arial", .Charset = rtf::CyrillicCharset});

// Splits a text into runs of the given style in Times New Roman: Cyrillic
// letters in its Cyrillic face, other letters in its Western face. Blanks,
// digits and punctuation stay in the run they stand in; those before the
// first letter join it, and a text without letters is one Cyrillic-face run.
// The style's own font is ignored.
std::vector<rtf::TRun> TimesRuns(std::string_view text, const rtf::TFormat& style);

}  // namespace lintaro
