/*
 * Checks how font faces and colours given by name turn into what Qt really uses. Faces are tested
 * twice: through the fonts installed on the machine, and through ResolveFace with a list of
 * installed faces passed in. Colours are tested by changing the application palette under live
 * widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QWidget>

#include "platform/controls/graphics.h"
#include "support/print_to.h"

namespace lintaro::platform {
namespace {

// QFontInfo reports the font that was matched, while QFont would just repeat the request. The test
// therefore needs the Liberation fonts to be installed.
TEST(Fonts, MissingFacesAreSubstitutedAtTheSamePixelHeight) {
    const struct {
        const char* Face;
        int PixelHeight;
        const char* Shown;
    } cases[] = {
        {"MS Sans Serif", 11, "Liberation Sans"},
        {"Arial", 13, "Liberation Sans"},
        {"Times New Roman", 16, "Liberation Serif"},
        {"Times New Roman Cyr", 19, "Liberation Serif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Face);
        const QFontInfo shown(TFont{QString::fromLatin1(c.Face), c.PixelHeight}.ToQFont());
        EXPECT_EQ(shown.family(), c.Shown);
        EXPECT_EQ(shown.pixelSize(), c.PixelHeight);
    }
}

// Matching ignores case but keeps the spelling asked for, and a name with a bracketed suffix, such
// as "Arial [Monotype]", counts as Arial. A shared beginning is not enough: "Arial Black" does not
// stand in for Arial.
TEST(Fonts, AnInstalledFaceIsUsedAsItIsAndOnlyMissingOnesAreSubstituted) {
    const struct {
        const char* Face;
        QStringList Installed;
        const char* Asked;
    } cases[] = {
        {"Arial", {"DejaVu Sans", "Liberation Sans"}, "Liberation Sans"},
        {"Arial", {"DejaVu Sans", "Arial"}, "Arial"},
        {"arial", {"Arial"}, "arial"},
        {"Arial", {"Arial [Monotype]", "Arial [Ascender]"}, "Arial"},
        {"Arial", {"Arial Black", "Arial Narrow"}, "Liberation Sans"},
        {"Times New Roman Cyr", {"Times New Roman"}, "Liberation Serif"},
        {"Symbol", {}, "Liberation Serif"},
        {"Courier New", {}, "Courier New"},  // not one the windows name: left to Qt's own fallback
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Face << " among " << c.Installed.join(", ").toStdString());
        EXPECT_EQ(ResolveFace(QString::fromLatin1(c.Face), c.Installed), QString::fromLatin1(c.Asked));
    }
}

// A system colour must stay tied to its palette role, so clBtnFace follows Button to (10, 20, 30),
// while clMaroon keeps (128, 0, 0).
TEST(Colors, SystemColoursFollowTheSchemeAndFixedOnesStay) {
    const QPalette original = QApplication::palette();
    const struct {
        const char* Name;
        TColor Color;
        QColor AfterSchemeChange;
    } cases[] = {
        {"clBtnFace", clBtnFace, QColor(10, 20, 30)},
        {"clWindow", clWindow, QColor(40, 50, 60)},
        {"clMaroon", clMaroon, QColor(128, 0, 0)},
        {"clNavy", clNavy, QColor(0, 0, 128)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Children: a window that was never shown has no window-system part to tell it.
        QWidget holder;
        QWidget background(&holder), text(&holder);
        ApplyColor(&background, c.Color);
        ApplyFont(&text, TFont{.Face = QStringLiteral("Arial"), .PixelHeight = 13, .Color = c.Color});
        QPalette scheme = original;
        scheme.setColor(QPalette::Button, QColor(10, 20, 30));
        scheme.setColor(QPalette::Base, QColor(40, 50, 60));
        // This sets the palette for the whole application, so it is put back at the end of each
        // case; otherwise the new colours would reach later cases and tests.
        QApplication::setPalette(scheme);
        QCoreApplication::processEvents();  // the change reaches widgets through posted events
        EXPECT_EQ(background.palette().color(background.backgroundRole()), c.AfterSchemeChange);
        EXPECT_EQ(text.palette().color(text.foregroundRole()), c.AfterSchemeChange);
        QApplication::setPalette(original);
    }
}

}  // namespace
}  // namespace lintaro::platform
