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

}  // namespace lintaro::platform
