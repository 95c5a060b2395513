#include "platform/forms/position_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lintaro::platform {

namespace {

qint64 Overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

QPoint CentredIn(const TArea& area, QSize outer, const TArea& lowest) {
    const auto coordinate = [](qint64 start, qint64 length, qint64 size, qint64 least) {
        const qint64 centred = std::max(least, start + (length - size) / 2);
        return int(std::clamp<qint64>(centred, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return {coordinate(area.Left, area.Width, outer.width(), lowest.Left),
            coordinate(area.Top, area.Height, outer.height(), lowest.Top)};
}

}  // namespace

TArea AreaOf(const QRect& rect) {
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
    const auto scaled = [scale](qint64 value) { return qint64(std::llround(double(value) * scale)); };
    return {scaled(area.Left), scaled(area.Top), scaled(area.Width), scaled(area.Height)};
}

QPoint PositionByRule(TPosition position, QSize outer, const TRuleAreas& areas) {
    switch (position) {
        case TPosition::poDesktopCenter:
            return CentredIn(areas.Desktop, outer, areas.Desktop);
        case TPosition::poMainFormCenter:
            if (areas.MainFrame) return CentredIn(*areas.MainFrame, outer, areas.Desktop);
            break;
        case TPosition::poDesigned:  // placed by no rule; never asked
        case TPosition::poScreenCenter:
            break;
    }
    return CentredIn(areas.Screen, outer, areas.Screen);
}

}  // namespace lintaro::platform
