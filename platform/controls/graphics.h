#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace lintaro::platform {

// Left, top, width, height in pixels at 96 dpi, relative to the parent's client area.
struct TBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    QRect Rect() const { return QRect(Left, Top, Width, Height); }
};

// A colour that is either one of the user's scheme (a palette role) or fixed.
class TColor {
public:
    static TColor System(QPalette::ColorRole role) { return TColor(role); }
    static TColor Fixed(int red, int green, int blue) { return TColor(QColor(red, green, blue)); }
    QColor Resolve(const QPalette& palette) const;
    bool IsSystem() const { return IsSystem_; }
    QPalette::ColorRole Role() const { return Role_; }

private:
    explicit TColor(QPalette::ColorRole role) : IsSystem_(true), Role_(role) {}
    explicit TColor(QColor color) : Fixed_(color) {}
    bool IsSystem_ = false;
    QPalette::ColorRole Role_ = QPalette::WindowText;
    QColor Fixed_;
};

inline const TColor clBtnFace = TColor::System(QPalette::Button);
inline const TColor clWindow = TColor::System(QPalette::Base);
inline const TColor clWindowText = TColor::System(QPalette::WindowText);
inline const TColor clBtnShadow = TColor::System(QPalette::Dark);
inline const TColor clBtnHighlight = TColor::System(QPalette::Light);
inline const TColor clNavy = TColor::Fixed(0, 0, 128);
inline const TColor clBlack = TColor::Fixed(0, 0, 0);
inline const TColor clMaroon = TColor::Fixed(128, 0, 0);

// A font as the layouts give it: face, em height in 96-dpi pixels, style, colour.
struct TFont {
    QString Face = QStringLiteral("MS Sans Serif");
    int PixelHeight = 11;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Color = clWindowText;

    QFont ToQFont() const;
};

// Sets the widget's font and its text colour (WindowText and Text roles).
void ApplyFont(QWidget* widget, const TFont& font);
// Sets the widget's background (Window role) and makes it paint it.
void ApplyColor(QWidget* widget, const TColor& color);

// What a widget's surroundings show behind it: the background of its nearest
// ancestor that paints one (or of its window). Opaque controls fill with it.
QBrush ParentBackground(const QWidget* widget);

// Registers the substitutes for faces Debian does not ship (MS Sans Serif,
// Times New Roman, Times New Roman Cyr, Arial) with the same pixel heights.
void InstallFontSubstitutions();

// The family to ask Qt for: the face itself where it is installed, else its substitute.
QString ResolveFace(const QString& face);
// The same, given the installed families as QFontDatabase::families() lists them.
QString ResolveFace(const QString& face, const QStringList& installedFamilies);

}  // namespace lintaro::platform
