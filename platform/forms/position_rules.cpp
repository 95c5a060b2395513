/*
 * Places a window of a given outer size by centring it in the rectangle its rule names, then moves
 * it if part of it would show on no monitor. PositionByRule does this in two steps, CentredIn and
 * then OntoAMonitor, and the other exported functions turn monitor rectangles into the areas it
 * reads. Nothing is kept between calls, so a result depends on the arguments alone.
 */
#include "platform/forms/position_rules.h"

#include <QRegion>
#include <algorithm>
#include <cmath>
#include <limits>

namespace lintaro::platform {

namespace {

// One side is widened before the product: 100000 x 100000 pixels would overflow an int.
qint64 Overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

// A window larger than the area gets a negative offset, which the lower bound takes back: width
// 1200 in an area of 1000 from 0 gives -100, raised to 0.
QPoint CentredIn(const TArea& area, QSize outer, const TArea& lowest) {
    const auto coordinate = [](qint64 start, qint64 length, qint64 size, qint64 least) {
        const qint64 centred = std::max(least, start + (length - size) / 2);
        return int(std::clamp<qint64>(centred, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return {coordinate(area.Left, area.Width, outer.width(), lowest.Left),
            coordinate(area.Top, area.Height, outer.height(), lowest.Top)};
}

// Half the int range is the limit so that a start plus a length still fits an int in the sums made
// later.
std::optional<QRect> RectOf(const TArea& area) {
    const auto fits = [](qint64 value) {
        return value >= std::numeric_limits<int>::min() / 2 && value <= std::numeric_limits<int>::max() / 2;
    };
    if (!fits(area.Left) || !fits(area.Top) || !fits(area.Width) || !fits(area.Height)) return std::nullopt;
    return QRect(int(area.Left), int(area.Top), int(area.Width), int(area.Height));
}

// The least move along one axis that puts [start, start + size) inside
// [least, least + length); its start at least where it does not fit.
int MovedInto(int start, int size, int least, int length) {
    // With 1920 pixels from 0, a size of 800 at 1500 moves to 1120; a size of 2000 gives -80, and
    // the outer max brings it back to 0.
    return std::max(least, std::min(start, least + length - size));
}

QPoint OntoAMonitor(QPoint position, QSize outer, const std::vector<TArea>& monitors) {
    const std::optional<QRect> placed = RectOf({position.x(), position.y(), outer.width(), outer.height()});
    if (!placed) return position;  // beyond any real desktop: the rule stands
    const QRect window = *placed;
    QRegion shown;
    std::vector<QRect> screens;
    for (const TArea& monitor : monitors) {
        const std::optional<QRect> screen = RectOf(monitor);
        if (!screen) return position;  // beyond any real desktop: the rule stands
        screens.push_back(*screen);
        shown += *screen;
    }
    // The window is tested against all monitors joined, so one that spans two adjoining monitors
    // stays where it is.
    if (screens.empty() || (QRegion(window) - shown).isEmpty()) return position;
    const QRect* best = &screens.front();
    // Only a strictly larger overlap wins: on a tie, or with no overlap at all, the earlier
    // monitor is kept.
    for (const QRect& screen : screens)
        if (Overlap(screen, window) > Overlap(*best, window)) best = &screen;
    return {MovedInto(window.left(), window.width(), best->left(), best->width()),
            MovedInto(window.top(), window.height(), best->top(), best->height())};
}

}  // namespace

TArea AreaOf(const QRect& rect) {
    // QRect's right edge is left + width - 1, hence the + 1: edges 0 and 1919 give 1920. Widening
    // first keeps a width beyond int intact.
    return {rect.left(), rect.top(), qint64(rect.right()) - rect.left() + 1, qint64(rect.bottom()) - rect.top() + 1};
}

TArea DesktopArea(const TMonitors& monitors) {
    if (monitors.Screens.empty()) return {};
    QRect united = monitors.Screens.front();
    for (const QRect& screen : monitors.Screens) united = united.united(screen);
    return AreaOf(united);
}

TArea ScreenArea(const TMonitors& monitors) {
    if (monitors.Screens.empty()) return {};
    const QRect* best = &monitors.Screens.front();
    if (monitors.ActiveFrame) {
        qint64 most = Overlap(*best, *monitors.ActiveFrame);
        for (const QRect& screen : monitors.Screens)
            if (const qint64 overlap = Overlap(screen, *monitors.ActiveFrame); overlap > most) {
                most = overlap;
                best = &screen;
            }
    }
    return AreaOf(*best);
}

TArea Scaled(const TArea& area, qreal scale) {
    // Each value is rounded on its own, so edges can shift by a pixel: left 1, width 1 at scale
    // 1.5 become 2 and 2, ending at 4 rather than 3.
    const auto scaled = [scale](qint64 value) { return qint64(std::llround(double(value) * scale)); };
    return {scaled(area.Left), scaled(area.Top), scaled(area.Width), scaled(area.Height)};
}

std::vector<TArea> MonitorAreas(const TMonitors& monitors) {
    std::vector<TArea> areas;
    for (const QRect& screen : monitors.Screens) areas.push_back(AreaOf(screen));
    return areas;
}

QPoint PositionByRule(TPosition position, QSize outer, const TRuleAreas& areas) {
    const auto centred = [&] {
        switch (position) {
            case TPosition::poDesktopCenter:
                return CentredIn(areas.Desktop, outer, areas.Desktop);
            case TPosition::poMainFormCenter:
                // The bound is the desktop, not the main frame, so a window larger than the main
                // form may reach out past it on both sides.
                if (areas.MainFrame) return CentredIn(*areas.MainFrame, outer, areas.Desktop);
                break;
            case TPosition::poDesigned:  // placed by no rule; never asked
            case TPosition::poScreenCenter:
                break;
        }
        return CentredIn(areas.Screen, outer, areas.Screen);
    };
    return OntoAMonitor(centred(), outer, areas.Monitors);
}

}  // namespace lintaro::platform
