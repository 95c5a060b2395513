#pragma once

#include <string>

#include "rtf/document.h"

namespace lintaro::rtf {

// Writes the document as 7-bit RTF; every paragraph ends with \par. Text goes
// through its font's charset, and characters the charset lacks as \uN. A run
// without a font is written in the document's first font.
std::string WriteRtf(const TDocument& document);

}  // namespace lintaro::rtf
