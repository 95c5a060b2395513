#pragma once

#include <string_view>

#include "rtf/document.h"

namespace lintaro::rtf {

// Reads any byte string without fault; what cannot be understood is skipped.
// There is one paragraph per \par, and a last one for text after the last
// \par only when there is such text: a document that ends with \par has no
// empty paragraph after it, since that line would show nothing. The last
// paragraph's MarkFormat, which no \par gives, is its last run's format.
// Time and memory grow in proportion to the input.
TDocument ReadRtf(std::string_view rtf);

}  // namespace lintaro::rtf
