/*
 * Wraps Qt's "Windows" style and puts off fetching one standard icon until something asks about
 * it. For that icon the style hands out a QIcon whose engine holds just the base style and which
 * icon to ask for. Questions about size, picture or emptiness go through one accessor, which
 * fetches the real icon once and keeps it.
 */
#include "platform/classic_style.h"

#include <QIconEngine>
#include <QPointer>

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
    // Even this question fetches the icon, since only the real one can answer it.
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("TDeferredIconEngine"); }
    // The copy takes Loaded_ and Icon_ along, so a clone of a loaded engine does not fetch again.
    QIconEngine* clone() const override { return new TDeferredIconEngine(*this); }

private:
    const QIcon& Icon() {
        if (!Loaded_) {
            // Set whatever the outcome, so a null icon is kept too and not asked for again.
            Loaded_ = true;
            if (Base_) Icon_ = Base_->standardIcon(Which_);
        }
        return Icon_;
    }

    // Goes null when the style is destroyed: an icon first used after that stays empty instead of
    // calling a dead style.
    QPointer<const QStyle> Base_;
    QStyle::StandardPixmap Which_;
    bool Loaded_ = false;
    QIcon Icon_;
};

}  // namespace

TClassicStyle::TClassicStyle() : QProxyStyle(QStringLiteral("Windows")) {}

QIcon TClassicStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // The engine must get baseStyle(), not this: asked here, the fetch would return another
    // deferred icon, and so on without end.
    if (icon == SP_ToolBarHorizontalExtensionButton) return QIcon(new TDeferredIconEngine(baseStyle(), icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace lintaro::platform
