#pragma once

#include <string>

#include "rtf/document.h"

namespace lintaro::ui {

inline constexpr int CodeTableColumnCount = 4;
inline constexpr int CodeTableRowCount = 13;

// The code table's title, "Коды символов".
rtf::TDocument CodeTableTitleDocument();
std::string CodeTableTitleRtf();

// Column 0 to 3 of the code table, one paragraph per row: the letters A to M,
// their codes 65 to 77, the letters N to Z, their codes 78 to 90. Throws
// std::out_of_range for any other column.
rtf::TDocument CodeTableColumnDocument(int column);
std::string CodeTableColumnRtf(int column);

}  // namespace lintaro::ui
