#pragma once

#include <QProxyStyle>

namespace lintaro::platform {

// The classic Windows style, as it is, except that the menu bar's overflow
// button icon is decoded only if that button is ever drawn: every menu bar
// builds the button, though a menu that fits never shows it, and decoding its
// picture loads the image-format plugins.
class TClassicStyle : public QProxyStyle {
    Q_OBJECT
public:
    TClassicStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Whether the desktop gave the program a palette (a platform theme such as
// qt6ct's, GNOME's or KDE's) rather than leaving it the one Qt falls back on;
// where it did not, the program paints in the classic palette. Decided at the
// first call, which must come before the program sets a palette of its own.
bool DesktopGivesPalette();

// The colour a text of a fixed colour is drawn in on palette's background
// role. Under the classic palette, the fixed colour itself, as designed; under
// the desktop's, the palette's text role wherever the fixed colour would be
// hard to read: a contrast ratio under 4.5:1, WCAG's level AA.
QColor ReadableTextColour(const QColor& fixed, const QPalette& palette, QPalette::ColorRole background,
                          QPalette::ColorRole text);

}  // namespace lintaro::platform
