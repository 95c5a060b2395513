#include "platform/controls/classic_style.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPointer>
#include <algorithm>
#include <cmath>

// Qt's own fallback palette, exported by Qt GUI for its styles and modules,
// which declare it the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT QPalette qt_fusionPalette();
QT_END_NAMESPACE

namespace lintaro::platform {

namespace {

// An icon that asks the base style for its picture at the first use.
class TDeferredIconEngine final : public QIconEngine {
public:
    TDeferredIconEngine(const QStyle* base, QStyle::StandardPixmap icon) : Base_(base), Which_(icon) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("TDeferredIconEngine"); }
    QIconEngine* clone() const override { return new TDeferredIconEngine(*this); }

private:
    const QIcon& Icon() {
        if (!Loaded_) {
            Loaded_ = true;
            if (Base_) Icon_ = Base_->standardIcon(Which_);
        }
        return Icon_;
    }

    QPointer<const QStyle> Base_;
    QStyle::StandardPixmap Which_;
    bool Loaded_ = false;
    QIcon Icon_;
};

}  // namespace

TClassicStyle::TClassicStyle() : QProxyStyle(QStringLiteral("Windows")) {}

QIcon TClassicStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton) return QIcon(new TDeferredIconEngine(baseStyle(), icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}

bool DesktopGivesPalette() {
    // Where the platform theme gives no palette, Qt 6.4 falls back on this one,
    // which its Fusion style also calls standard (every role of every group
    // compared, on xcb and offscreen without a theme).
    static const bool given = QGuiApplication::palette() != qt_fusionPalette();
    return given;
}

namespace {
double RelativeLuminance(const QColor& colour) {
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
}  // namespace

QColor ReadableTextColour(const QColor& fixed, const QPalette& palette, QPalette::ColorRole background,
                          QPalette::ColorRole text) {
    constexpr double Readable = 4.5;
    if (!DesktopGivesPalette()) return fixed;
    if (ContrastRatio(fixed, palette.color(background)) >= Readable) return fixed;
    return palette.color(text);
}

}  // namespace lintaro::platform
