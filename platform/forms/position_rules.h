#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <optional>
#include <vector>

// Where a window opens at its first showing: plain arithmetic over rectangles,
// in one unit throughout (logical or device pixels), with no window in sight.
namespace lintaro::platform {

enum class TPosition { poDesigned, poDesktopCenter, poMainFormCenter, poScreenCenter };

// A rectangle in 64-bit pixels: under an absurd scale factor (QT_SCALE_FACTOR=0)
// Qt reports screens whose width or height does not fit an int.
struct TArea {
    qint64 Left = 0, Top = 0, Width = 0, Height = 0;
    friend bool operator==(const TArea&, const TArea&) = default;
};

// What the position rules centre in.
struct TRuleAreas {
    TArea Desktop;                   // all monitors together
    TArea Screen;                    // the monitor of the active window, else the primary one
    std::optional<TArea> MainFrame;  // the main window's outer frame, once it exists
    std::vector<TArea> Monitors;     // each monitor, the primary one first; none where unknown
};

// The monitors as the desktop has them, the primary one first.
struct TMonitors {
    std::vector<QRect> Screens;
    std::optional<QRect> ActiveFrame;  // the active window's outer frame, if a window is active
};

// The desktop: the smallest rectangle that holds every monitor.
TArea DesktopArea(const TMonitors& monitors);
// The monitor that holds the larger part of the active window; the primary
// monitor when no window is active or the active one lies on none.
TArea ScreenArea(const TMonitors& monitors);

TArea AreaOf(const QRect& rect);
TArea Scaled(const TArea& area, qreal scale);

// The outer top-left that a rule gives a window of outer size: centred by
// integer division, never before the top-left of the desktop (the screen for
// the screen rule). A form that asks for the main-form rule before a main
// form exists is centred on the screen. A window the rule would put partly
// where no monitor shows (the corner that an L of two monitors leaves out of
// the desktop) moves the least distance onto the monitor that holds most of
// it, its top-left first where it is larger than that monitor.
QPoint PositionByRule(TPosition position, QSize outer, const TRuleAreas& areas);

// The monitors, in the order given.
std::vector<TArea> MonitorAreas(const TMonitors& monitors);

}  // namespace lintaro::platform
