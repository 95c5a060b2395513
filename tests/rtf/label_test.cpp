/*
 * Checks what a rich text label lays out and paints on a form with known colours. Each test wraps
 * a short RTF body in a common header, then compares the visible lines or the pixels of the
 * grabbed label. Pixel checks count whatever differs from the form's colour as ink, so they need
 * no stored pictures. Only the mouse test shows the form.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/controls/rtf_label.h"
#include "support/print_to.h"

namespace lintaro::platform {
namespace {

// The two differ by 190 + 200 + 30 = 420 over the three channels, far above the 40 that HasInkOf
// tolerates, so background cannot pass for text.
const QColor FormColor(10, 200, 30);
const QColor FormTextColor(200, 0, 0);

// Bodies choose a font by its number here: \f0 is the default, \f1 Cyrillic, \f2 Symbol and \f3
// Arial. The colour table starts with an empty entry, so \cf1 is blue. The body goes in unescaped,
// so its braces must balance.
std::string Rtf(const std::string& body) {
    return R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman\fcharset0 Times New Roman;})"
           R"({\f1\froman\fcharset204 Times New Roman Cyr{\*\fname Times New Roman;};})"
           R"({\f2\fnil\fcharset2 Symbol;}{\f3\fswiss\fcharset0 Arial;}})"
           R"({\colortbl;\red0\green0\blue255;})" +
           body + "}";
}

// A form with its own colours that counts the mouse presses reaching it.
class TCountingForm : public QWidget {
public:
    TCountingForm() {
        QPalette colours = palette();
        colours.setColor(QPalette::Window, FormColor);
        colours.setColor(QPalette::WindowText, FormTextColor);
        setPalette(colours);
        setAutoFillBackground(true);
        resize(300, 200);
    }
    int Presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++Presses; }
};

class RtfLabel : public testing::Test {
protected:
    // Form is passed as the parent, so labels a test does not delete go with it. Tests that loop
    // over cases delete theirs after each one.
    TRTFLabel* MakeLabel(TBounds bounds, const std::string& body) {
        auto* label = new TRTFLabel(&Form, QStringLiteral("RTFLabel1"), bounds);
        label->SetRichText(Rtf(body));
        return label;
    }
    // One fixed format without alpha lets pixels be compared between images and with opaque
    // colours.
    static QImage Grab(TRTFLabel* label) { return label->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The smallest rectangle holding every pixel that is not the form's colour.
    static QRect InkBounds(const QImage& image) {
        // Starts null, and uniting a null rectangle with a pixel gives just that pixel. An image
        // without ink therefore returns null, which callers test with isNull().
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != FormColor) ink |= QRect(x, y, 1, 1);
        return ink;
    }
    // Whether some pixel is drawn in about this colour (anti-aliased edges aside).
    static bool HasInkOf(const QImage& image, const QColor& colour) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) < 40)
                    return true;
            }
        }
        return false;
    }

    TCountingForm Form;
};

struct TLinesCase {
    const char* Name;
    TBounds Bounds;
    std::string Body;
    QStringList Lines;
};

TEST_F(RtfLabel, WrapsAtTheRightEdgeAndClipsAtTheBottom) {
    // Bounds are left, top, width and height. A line counts as visible if any part of it is above
    // the bottom edge, so a height of 20 still lists the second line. Bytes c4 eb ff become
    // Cyrillic letters only because \f1 has charset 204.
    const TLinesCase cases[] = {
        {"every paragraph on its own line", {0, 0, 200, 100}, R"(one\par two\par three)",
         {"one", "two", "three"}},
        {"lines below the bottom edge are not shown", {0, 0, 200, 40}, R"(one\par two\par three\par four\par five)",
         {"one", "two", "three"}},
        {"a line cut by the bottom edge still shows", {0, 0, 200, 20}, R"(one\par two)", {"one", "two"}},
        {"words wrap at blanks, which are kept", {0, 0, 60, 100}, R"(aaaa bbbb cccc)",
         {"aaaa ", "bbbb ", "cccc"}},
        {"a word longer than the line breaks anywhere", {0, 0, 30, 100}, R"(mmmmmmmm)",
         {"mm", "mm", "mm", "mm"}},
        {"runs of blanks are not collapsed", {0, 0, 300, 100}, R"(a     b\par\f1\'c4\'eb\'ff     x)",
         {"a     b", "Для     x"}},
        {"line inside a paragraph", {0, 0, 300, 100}, R"(up\line down)", {"up\u2028", "down"}},
    };
    for (const TLinesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRTFLabel* label = MakeLabel(c.Bounds, c.Body);
        EXPECT_EQ(label->VisibleLines(), c.Lines);
        delete label;
    }
}

// An empty paragraph is as tall as its paragraph mark's font.
TEST_F(RtfLabel, EmptyParagraphTakesTheHeightOfItsMark) {
    // Sizes are in half-points: \fs16 is 8 pt and \fs48 is 24 pt. Within 20 pixels the small empty
    // line leaves room for the top of the next one, while the large one pushes it below the edge.
    TRTFLabel* small = MakeLabel({0, 0, 200, 20}, R"(\fs16\par\fs24 next)");
    TRTFLabel* large = MakeLabel({0, 0, 200, 20}, R"(\fs48\par\fs24 next)");
    EXPECT_EQ(small->VisibleLines(), QStringList({"", "next"}));
    EXPECT_EQ(large->VisibleLines(), QStringList({""}));
}

struct TSameDrawingCase {
    const char* Name;
    const char* Body;
    const char* Reference;  // the same with a no-break space, which gets a font of its own
};

// Blanks and empty paragraphs draw nothing, yet their font's size sets how far
// the text after them starts and how tall their lines are.
TEST_F(RtfLabel, BlanksAndEmptyParagraphsKeepTheirFontsMetrics) {
    // The first space after a control word only ends that word. So \fs24 with four spaces holds
    // three blanks, and its reference, with three spaces and \~, holds two blanks and a no-break
    // space. Both must have the same number of blanks, or the text after them would shift.
    const TSameDrawingCase cases[] = {
        {"blanks smaller than the text after them", R"(\fs24    \fs28 text\par next)",
         R"(\fs24   \~\fs28 text\par next)"},
        {"blanks larger than the text after them", R"(\fs48    \fs28 text\par next)",
         R"(\fs48   \~\fs28 text\par next)"},
        {"blanks alone on their line", R"(\fs28 text\line\fs24    \par\fs28 next)",
         R"(\fs28 text\line\fs24\~  \par\fs28 next)"},
        {"blanks in a centred paragraph", R"(\qc\fs20   \fs28 text)", R"(\qc\fs20  \~\fs28 text)"},
        {"blanks in a size that only the next line draws", R"(\fs20    \fs28 text\line\fs20 small)",
         R"(\fs20   \~\fs28 text\line\fs20 small)"},
        {"blanks in a face that no word has", R"(\f3\fs20    \f0\fs28 text)", R"(\f3\fs20   \~\f0\fs28 text)"},
        {"blanks of two sizes, each drawn on its line", R"(\fs20    \fs28 text\fs20 a\line\fs36    \fs28 b\fs36 c)",
         R"(\fs20   \~\fs28 text\fs20 a\line\fs36   \~\fs28 b\fs36 c)"},
        {"empty paragraph smaller than the text", R"(\fs18\par\b\fs18\par\b0\fs28 text)",
         R"(\fs18\~\par\b\fs18\~\par\b0\fs28 text)"},
        {"empty paragraph larger than the text", R"(\fs56\par\fs28 text)", R"(\fs56\~\par\fs28 text)"},
    };
    for (const TSameDrawingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRTFLabel* label = MakeLabel({0, 0, 200, 120}, c.Body);
        TRTFLabel* reference = MakeLabel({0, 0, 200, 120}, c.Reference);
        // Only the number of lines is compared, since the no-break space makes their text differ.
        // The pixels then have to match exactly.
        EXPECT_EQ(label->VisibleLines().size(), reference->VisibleLines().size());
        EXPECT_EQ(Grab(label), Grab(reference));
        delete label;
        delete reference;
    }
}

TEST_F(RtfLabel, LaysOutAgainWhenItsWidthChanges) {
    TRTFLabel* label = MakeLabel({0, 0, 300, 100}, R"(aaaa bbbb cccc)");
    EXPECT_EQ(label->VisibleLines(), QStringList({"aaaa bbbb cccc"}));
    label->resize(60, 100);
    EXPECT_EQ(label->VisibleLines(), QStringList({"aaaa ", "bbbb ", "cccc"}));
    // Only the height changes here, so the line breaks stay and the third line drops out below the
    // edge.
    label->resize(60, 20);
    EXPECT_EQ(label->VisibleLines(), QStringList({"aaaa ", "bbbb "}));
}

// Full blocks fill their cell, so the ink shows where the text area begins.
TEST_F(RtfLabel, DrawsOnePixelInFromTheTopLeftOnTheFormsColour) {
    TRTFLabel* label = MakeLabel({5, 5, 60, 30}, "\\f3\\fs20\\u9608?\\u9608?");
    const QImage image = Grab(label);
    const QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isNull());
    EXPECT_EQ(ink.left(), 1);
    EXPECT_LE(ink.top(), 2);
    EXPECT_GE(ink.top(), 1);
    EXPECT_EQ(image.pixelColor(0, 0), FormColor);
    EXPECT_EQ(image.pixelColor(59, 29), FormColor);
}

TEST_F(RtfLabel, ClipsAtTheBottomEdge) {
    // Two lines of blocks, the label cut in the middle of the second.
    TRTFLabel* whole = MakeLabel({0, 0, 60, 60}, "\\f3\\fs20\\u9608?\\par\\u9608?");
    const QRect wholeInk = InkBounds(Grab(whole));
    // If the ink of the whole label ends at row 25, the cut label is 22 pixels high and its last
    // row is 21. The second block must then be inked right down to that row, cut - 1.
    const int cut = wholeInk.bottom() - 3;
    TRTFLabel* cutLabel = MakeLabel({0, 0, 60, cut}, "\\f3\\fs20\\u9608?\\par\\u9608?");
    const QImage image = Grab(cutLabel);
    EXPECT_EQ(InkBounds(image).bottom(), cut - 1);
    EXPECT_EQ(cutLabel->VisibleLines().size(), 2);
}

struct TAlignmentCase {
    const char* Name;
    const char* Body;
    int ExpectedCentre;  // of the ink, across a 201-pixel label whose text area is 1..200
};

TEST_F(RtfLabel, AlignsParagraphs) {
    const TAlignmentCase cases[] = {
        {"left", "\\ql\\f3\\u9608?", -1},
        {"centred", "\\qc\\f3\\u9608?", 100},
        {"right", "\\qr\\f3\\u9608?", 200},
    };
    for (const TAlignmentCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRTFLabel* label = MakeLabel({0, 0, 201, 30}, c.Body);
        const QRect ink = InkBounds(Grab(label));
        // The expected value also selects the check: -1 tests the left edge of the ink and 200 its
        // right edge. Only the centred case compares the middle, (1 + 200) / 2 = 100 in whole
        // pixels.
        if (c.ExpectedCentre < 0) {
            EXPECT_EQ(ink.left(), 1);
        } else if (c.ExpectedCentre == 200) {
            EXPECT_NEAR(ink.right(), 200, 1);
        } else {
            EXPECT_NEAR(ink.center().x(), c.ExpectedCentre, 2);
        }
        delete label;
    }
}

TEST_F(RtfLabel, AutomaticColourIsTheFormsTextColour) {
    TRTFLabel* automatic = MakeLabel({0, 0, 60, 30}, "\\f3\\u9608?");
    TRTFLabel* blue = MakeLabel({0, 0, 60, 30}, "\\f3\\cf1\\u9608?");
    EXPECT_TRUE(HasInkOf(Grab(automatic), FormTextColor));
    EXPECT_FALSE(HasInkOf(Grab(automatic), QColor(0, 0, 255)));
    EXPECT_TRUE(HasInkOf(Grab(blue), QColor(0, 0, 255)));
}

TEST_F(RtfLabel, SymbolCharacterIsDrawn) {
    TRTFLabel* label = MakeLabel({0, 0, 60, 30}, "\\f2\\fs20\\'a3");
    EXPECT_EQ(label->VisibleLines(), QStringList({"\u2264"}));
    EXPECT_FALSE(InkBounds(Grab(label)).isNull());
}

TEST_F(RtfLabel, TakesNoFocusAndLetsTheMouseThrough) {
    TRTFLabel* label = MakeLabel({10, 10, 100, 50}, "text");
    // The window handle used below exists only once the form has a native window, so the form is
    // shown and exposed before the click.
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    // The point lies inside the label, which spans 10 to 109 across and 10 to 59 down. The click
    // goes to the window, not to the label, so Qt itself decides which widget receives it.
    QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(Form.Presses, 1);
}

}  // namespace
}  // namespace lintaro::platform
