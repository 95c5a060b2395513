#pragma once

#include "rtf/document.h"

// The colours the program's documents are drawn in, by what they look like.
namespace lintaro::palette {

inline constexpr rtf::TRgb Black{0, 0, 0};
inline constexpr rtf::TRgb Blue{0, 0, 255};
inline constexpr rtf::TRgb SkyBlue{0, 128, 192};
inline constexpr rtf::TRgb SeaGreen{0, 128, 64};
inline constexpr rtf::TRgb Pink{255, 0, 128};
inline constexpr rtf::TRgb Plum{64, 0, 64};

}  // namespace lintaro::palette
