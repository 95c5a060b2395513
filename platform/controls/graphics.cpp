#include "platform/controls/graphics.h"

#include "platform/controls/classic_style.h"

#include <QFontDatabase>
#include <QHash>
#include <QWidget>
#include <algorithm>
#include <initializer_list>

namespace lintaro::platform {

QColor TColor::Resolve(const QPalette& palette) const {
    return IsSystem_ ? palette.color(Role_) : Fixed_;
}

QFont TFont::ToQFont() const {
    QFont font(ResolveFace(Face));
    font.setPixelSize(PixelHeight);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    return font;
}

void ApplyFont(QWidget* widget, const TFont& font) {
    widget->setFont(font.ToQFont());
    if (font.Color.IsSystem()) {
        // A role, not a colour, so the text follows the user's scheme.
        widget->setForegroundRole(font.Color.Role());
        return;
    }
    QPalette palette = widget->palette();
    const QColor color = font.Color.Resolve(palette);
    // Labels and buttons draw on the face, edits on their base.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, ReadableTextColour(color, palette, QPalette::Button, QPalette::WindowText));
    palette.setColor(QPalette::Text, ReadableTextColour(color, palette, QPalette::Base, QPalette::Text));
    widget->setPalette(palette);
    widget->setForegroundRole(QPalette::WindowText);
}

void ApplyColor(QWidget* widget, const TColor& color) {
    if (color.IsSystem()) {
        widget->setBackgroundRole(color.Role());
    } else {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, color.Resolve(palette));
        widget->setPalette(palette);
        widget->setBackgroundRole(QPalette::Window);
    }
    widget->setAutoFillBackground(true);
}

QBrush ParentBackground(const QWidget* widget) {
    for (const QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor->autoFillBackground() || ancestor->isWindow())
            return ancestor->palette().brush(ancestor->backgroundRole());
    }
    return widget->palette().brush(QPalette::Window);
}

namespace {

struct TSubstitution {
    const char* Face;
    const char* Substitute;
};

// Liberation faces are metric-compatible and carry Cyrillic (and the "≤" that
// the Symbol face supplies); the pixel height of the em is kept because fonts
// are sized in pixels.
constexpr TSubstitution Substitutions[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times New Roman Cyr", "Liberation Serif"},
    {"Symbol", "Liberation Serif"},
};

}  // namespace

QString ResolveFace(const QString& face, const QStringList& installedFamilies) {
    for (const TSubstitution& s : Substitutions) {
        if (face.compare(QLatin1String(s.Face), Qt::CaseInsensitive) != 0) continue;
        // A family that more than one foundry ships is listed as "Family [Foundry]".
        const bool installed = std::any_of(installedFamilies.begin(), installedFamilies.end(),
                                           [&face](const QString& family) {
                                               if (!family.startsWith(face, Qt::CaseInsensitive)) return false;
                                               const QStringView rest = QStringView(family).mid(face.size());
                                               return rest.isEmpty() || rest.startsWith(u" [");
                                           });
        return installed ? face : QString::fromLatin1(s.Substitute);
    }
    return face;
}

QString ResolveFace(const QString& face) {
    // Asking Qt for a face it lacks costs a fallback search per face and script;
    // naming the substitute directly spares it. The installed families are read
    // from the font database as listed: QFontDatabase::hasFamily would first
    // resolve each name through the font configuration's aliases, a slow query.
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(face);
    if (known != resolved.constEnd()) return *known;
    const QString family = ResolveFace(face, QFontDatabase::families());
    resolved.insert(face, family);
    return family;
}

void InstallFontSubstitutions() {
    for (const TSubstitution& s : Substitutions)
        QFont::insertSubstitution(QString::fromLatin1(s.Face), QString::fromLatin1(s.Substitute));
}

}  // namespace lintaro::platform
