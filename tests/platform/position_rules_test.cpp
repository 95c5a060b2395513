/*
 * Checks the arithmetic that places a window on one or more monitors, with plain rectangles and no
 * windows. A monitor layout, with an optional active window frame, is reduced to a desktop area
 * and a screen area. PositionByRule then combines these with the main form's frame and the
 * window's outer size to give a top-left corner. Layouts left of or above the primary bring in
 * negative coordinates.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "platform/forms/position_rules.h"
#include "support/print_to.h"

namespace lintaro::platform {

// Stands outside the unnamed namespace so that GoogleTest finds it by argument-dependent lookup on
// TArea.
void PrintTo(const TArea& area, std::ostream* out) {
    *out << '(' << area.Left << ", " << area.Top << ") " << area.Width << 'x' << area.Height;
}

namespace {

// Monitor layouts, the primary monitor first.
const TMonitors SideBySide{{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)}, std::nullopt};
const TMonitors SecondOnTheLeft{{QRect(0, 0, 1280, 1024), QRect(-1920, 0, 1920, 1080)}, std::nullopt};
const TMonitors SecondAbove{{QRect(0, 0, 1920, 1080), QRect(0, -1024, 1280, 1024)}, std::nullopt};
const TMonitors SecondBelow{{QRect(0, 0, 1280, 1024), QRect(0, 1024, 1280, 1024)}, std::nullopt};
// An L: the desktop's top-left corner, 1024 x 1024, is on no monitor.
const TMonitors LShape{{QRect(1024, 0, 1280, 1024), QRect(0, 1024, 1024, 768)}, std::nullopt};

// Takes the layout by value, so the shared constants stay without an active window.
TMonitors WithActive(TMonitors monitors, QRect activeFrame) {
    monitors.ActiveFrame = activeFrame;
    return monitors;
}

// The desktop is the bounding rectangle: side by side it is 1280 + 1920 = 3200 wide and as high as
// the taller monitor. The screen is the monitor holding most of the active frame: from x 1000 to
// 1400, 280 pixels lie on the primary and 120 on the second, so the primary wins. With no active
// frame, or one off every monitor, the primary is used; with no monitor both areas are empty.
TEST(PositionRules, DesktopIsEveryMonitorTogetherAndScreenIsTheActiveWindowsMonitor) {
    const struct {
        const char* Name;
        TMonitors Monitors;
        TArea Desktop;
        TArea Screen;
    } cases[] = {
        {"one monitor", {{QRect(0, 0, 800, 600)}, std::nullopt}, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {"side by side, nothing active", SideBySide, {0, 0, 3200, 1080}, {0, 0, 1280, 1024}},
        {"side by side, active on the second", WithActive(SideBySide, {1400, 100, 600, 400}), {0, 0, 3200, 1080},
         {1280, 0, 1920, 1080}},
        {"side by side, active across, more on the primary", WithActive(SideBySide, {1000, 100, 400, 300}),
         {0, 0, 3200, 1080}, {0, 0, 1280, 1024}},
        {"side by side, active across, more on the second", WithActive(SideBySide, {1200, 100, 400, 300}),
         {0, 0, 3200, 1080}, {1280, 0, 1920, 1080}},
        {"side by side, active off every monitor", WithActive(SideBySide, {5000, 5000, 100, 100}), {0, 0, 3200, 1080},
         {0, 0, 1280, 1024}},
        {"second on the left", WithActive(SecondOnTheLeft, {-1000, 10, 300, 200}), {-1920, 0, 3200, 1080},
         {-1920, 0, 1920, 1080}},
        {"second above", WithActive(SecondAbove, {100, -900, 400, 300}), {0, -1024, 1920, 2104},
         {0, -1024, 1280, 1024}},
        {"second below, active on the primary", WithActive(SecondBelow, {100, 100, 400, 300}), {0, 0, 1280, 2048},
         {0, 0, 1280, 1024}},
        {"no monitor", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DesktopArea(c.Monitors), c.Desktop);
        EXPECT_EQ(ScreenArea(c.Monitors), c.Screen);
    }
}

// The corner is the area's start plus half the difference, so 500 x 400 on 3200 x 1080 gives
// (1350, 340), and an odd 501 gives 2699 / 2 = 1349. A window wider than its area would start
// before it: -1920 + (3200 - 4000) / 2 = -2320 is raised to -1920. In the L the rule gives (906,
// 710) for 492 x 372, partly over the empty corner. The window then moves onto the primary, which
// holds most of it, to (1024, 1024 - 372 = 652).
TEST(PositionRules, EachRuleCentresTheOuterSizeByIntegerDivisionNeverBeforeItsAreasTopLeft) {
    // Leaving out mainFrame stands for a main form that does not exist yet, where poMainFormCenter
    // falls back to the screen area.
    const auto areas = [](const TMonitors& monitors, std::optional<TArea> mainFrame = std::nullopt) {
        return TRuleAreas{DesktopArea(monitors), ScreenArea(monitors), mainFrame, MonitorAreas(monitors)};
    };
    const struct {
        const char* Name;
        TPosition Position;
        TRuleAreas Areas;
        QSize Outer;
        QPoint Expected;
    } cases[] = {
        {"desktop, side by side: across both", TPosition::poDesktopCenter, areas(SideBySide), {500, 400}, {1350, 340}},
        {"desktop, odd sizes", TPosition::poDesktopCenter, areas(SideBySide), {501, 401}, {1349, 339}},
        {"desktop, second on the left", TPosition::poDesktopCenter, areas(SecondOnTheLeft), {500, 400}, {-570, 340}},
        {"desktop, wider than all monitors", TPosition::poDesktopCenter, areas(SecondOnTheLeft), {4000, 100},
         {-1920, 490}},
        {"desktop, second above", TPosition::poDesktopCenter, areas(SecondAbove), {500, 400}, {710, -172}},
        {"desktop, second below", TPosition::poDesktopCenter, areas(SecondBelow), {500, 400}, {390, 824}},
        {"screen, nothing active: the primary", TPosition::poScreenCenter, areas(SideBySide), {500, 400}, {390, 312}},
        {"screen, active on the second", TPosition::poScreenCenter,
         areas(WithActive(SideBySide, {1400, 100, 600, 400})), {500, 400}, {1990, 340}},
        {"screen, active on the one above", TPosition::poScreenCenter,
         areas(WithActive(SecondAbove, {100, -900, 400, 300})), {500, 400}, {390, -712}},
        {"screen, taller than it", TPosition::poScreenCenter, areas(WithActive(SecondBelow, {0, 1100, 50, 50})),
         {100, 1100}, {590, 1024}},
        {"main form on the second monitor", TPosition::poMainFormCenter,
         areas(SideBySide, TArea{1400, 100, 600, 400}), {500, 400}, {1450, 100}},
        {"main form, odd difference", TPosition::poMainFormCenter, areas(SideBySide, TArea{100, 50, 300, 200}),
         {101, 51}, {199, 124}},
        {"main form at the desktop's edge, wider than it", TPosition::poMainFormCenter,
         areas(SideBySide, TArea{0, 0, 300, 200}), {500, 400}, {0, 0}},
        {"main form on a monitor left of the primary", TPosition::poMainFormCenter,
         areas(SecondOnTheLeft, TArea{-1900, 0, 300, 200}), {500, 400}, {-1920, 0}},
        {"main form before a main form exists: the screen", TPosition::poMainFormCenter, areas(SideBySide),
         {500, 400}, {390, 312}},
        // Where the rule would leave part of the window on no monitor.
        {"L, desktop: onto the primary, which holds most", TPosition::poDesktopCenter, areas(LShape), {492, 372},
         {1024, 652}},
        {"L, desktop, taller than the primary's rest: its top", TPosition::poDesktopCenter, areas(LShape),
         {900, 900}, {1024, 124}},
        {"L, main form by the corner: onto the second", TPosition::poMainFormCenter,
         areas(LShape, TArea{600, 1030, 400, 300}), {500, 400}, {524, 1024}},
        {"L, main form on the primary: the rule holds", TPosition::poMainFormCenter,
         areas(LShape, TArea{1024, 652, 492, 372}), {400, 300}, {1070, 688}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PositionByRule(c.Position, c.Outer, c.Areas), c.Expected);
    }
}

// Scaling applies to the position as well as the size, so a monitor at -1920 moves to -3840 at a
// factor of 2.
TEST(PositionRules, AreasScaleToDevicePixelsAndHugeScalesDoNotOverflow) {
    EXPECT_EQ(Scaled(AreaOf(QRect(0, 0, 1280, 1024)), 1.5), (TArea{0, 0, 1920, 1536}));
    EXPECT_EQ(Scaled(AreaOf(QRect(-1920, 0, 1920, 1080)), 2.0), (TArea{-3840, 0, 3840, 2160}));
    // Width and height beyond an int, as Qt reports them under QT_SCALE_FACTOR=0.
    const TArea huge = Scaled(AreaOf(QRect(0, 0, 1280, 1024)), 1e7);
    // 1280 times 1e7 is 12,800,000,000, past the int limit of 2,147,483,647, so the area has to
    // hold 64-bit values.
    EXPECT_EQ(huge.Width, qint64(12800000000));
    // The centre would lie near 6.4 billion across and 5.1 billion down. QPoint holds ints, so
    // both coordinates are limited to the largest int instead of wrapping round.
    const QPoint centred = PositionByRule(TPosition::poDesktopCenter, {500, 400}, {huge, huge, std::nullopt, {huge}});
    EXPECT_EQ(centred, QPoint(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

}  // namespace
}  // namespace lintaro::platform
