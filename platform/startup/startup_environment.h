#pragma once

namespace lintaro::platform {

// The scale factors Qt accepts, as far as this program's windows can be drawn
// and used with them. Qt itself takes any number.
inline constexpr double SmallestScaleFactor = 0.25;
inline constexpr double LargestScaleFactor = 8;

// Before the application object exists: QT_SCALE_FACTOR and
// QT_SCREEN_SCALE_FACTORS holding anything but numbers in that range are
// removed, each with a one-line warning, so Qt draws at the desktop's own scale.
void DropUnusableScaleFactors();

// After the application object exists: a one-line warning when no installed
// font has Cyrillic letters (every character of the windows would be a box).
void WarnWithoutCyrillicFont();

}  // namespace lintaro::platform
