#pragma once

#include <QWidget>
#include <span>

namespace lintaro::test {

// Where a window's layout puts one of its controls, relative to the control's
// parent. A control that sizes itself to its text has the given height; its
// width follows the text and is not compared.
struct TPlacement {
    const char* Name;
    int Left, Top, Width, Height;
    bool SizesToText = false;
};

// Checks each control of window (found by name at any depth) against its placement.
void ExpectPlacedAsLaidOut(const QWidget* window, std::span<const TPlacement> placements);

}  // namespace lintaro::test
