#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <iostream>
#include <map>

#include "platform/controls/rtf_label.h"
#include "ui/lesson_form.h"
#include "ui/lesson_windows.h"
#include "ui/unit1.h"
#include "ui_fixture.h"

namespace lintaro::ui::test {
namespace {

// These suites run under a colour scheme of qt6ct's platform theme: the
// windows must paint in it, and every text must stay readable.
class ColourSchemeTest : public LintaroTest {};

double Luminance(QColor colour) {
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The WCAG contrast ratio, 1 (none) to 21 (black on white).
double Contrast(QColor a, QColor b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TInk {
    QColor Background, Text;
    double Ratio = 1;
};

// Within area of the picture: the commonest colour is the background, and the
// pixel that stands out most from it is the text's full ink.
TInk InkIn(const QImage& picture, QRect area) {
    std::map<QRgb, int> counts;
    area &= picture.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y)];
    TInk ink;
    int most = 0;
    for (const auto& [rgb, count] : counts)
        if (count > most) most = count, ink.Background = QColor(rgb);
    ink.Text = ink.Background;
    for (const auto& [rgb, count] : counts) {
        if (Contrast(QColor(rgb), ink.Background) > ink.Ratio) {
            ink.Ratio = Contrast(QColor(rgb), ink.Background);
            ink.Text = QColor(rgb);
        }
    }
    return ink;
}

// Every control of the window that shows text, with the contrast of its text
// on its background; the inside of a framed control, without its frame.
void ExpectReadable(QWidget* window, const char* what, int atLeast) {
    const QImage picture = window->grab().toImage();
    int texts = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const bool showsText = qobject_cast<QLabel*>(control) || qobject_cast<QPushButton*>(control) ||
                               qobject_cast<QLineEdit*>(control) || qobject_cast<platform::TRTFLabel*>(control);
        if (!showsText || !control->isVisible()) continue;
        const QRect inside = QRect(control->mapTo(window, QPoint(0, 0)), control->size()).adjusted(3, 3, -3, -3);
        const TInk ink = InkIn(picture, inside);
        if (ink.Ratio == 1) continue;  // nothing shown (an empty grade cell)
        ++texts;
        std::cout << "contrast " << what << " " << control->objectName().toStdString()
                  << (control->isEnabled() ? "" : " (disabled)") << ": " << ink.Text.name().toStdString() << " on "
                  << ink.Background.name().toStdString() << " = " << ink.Ratio << "\n";
        SCOPED_TRACE(control->objectName().toStdString());
        if (control->isEnabled()) {
            EXPECT_GE(ink.Ratio, 4.5) << ink.Text.name().toStdString() << " on " << ink.Background.name().toStdString();
        }
    }
    EXPECT_GE(texts, atLeast);
}

TEST_F(ColourSchemeTest, MainWindowAndLessonPaintInTheDesktopsSchemeWithReadableText) {
    const QPalette scheme = QApplication::palette();
    ASSERT_NE(scheme.color(QPalette::Button), QColor(0xd4, 0xd0, 0xc8)) << "the classic colours were kept";

    ShowMainWindow();
    const QImage main = Form1->grab().toImage();
    EXPECT_EQ(QColor(main.pixel(2, main.height() - 30)), scheme.color(QPalette::Button))
        << "the window's face is the scheme's button face";
    ExpectReadable(Form1, "main window", 12);

    OpenLesson(1);
    TLessonForm* lesson = LessonWindow(1);
    TypeText(lesson->Edit1, QStringLiteral("11"));
    ExpectReadable(lesson, "LEN lesson", 8);
    CloseLesson(1);
    ASSERT_FALSE(GradeCellText(1).isEmpty());
    ExpectReadable(Form1, "main window graded", 14);
}

}  // namespace
}  // namespace lintaro::ui::test
