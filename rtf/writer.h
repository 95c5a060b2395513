#pragma once

#include <string>

#include "rtf/document.h"

namespace lintaro::rtf {

// Writes the document as 7-bit RTF; every paragraph ends with \par. Text goes
// through its font's charset, and characters the charset lacks as \uN.
// Whatever document the reader gives reads back the same when written.
std::string WriteRtf(const TDocument& document);

}  // namespace lintaro::rtf
