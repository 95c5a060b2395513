/*
 * Pins the RTF text that WriteRtf produces, without reading it back. Most checks search the output
 * for a fragment, which leaves headers and tables free to change around it. The last test drops
 * exact text and asks only for well-formed output from awkward input.
 */
#include <gtest/gtest.h>

#include <string>

#include "rtf/codepage.h"
#include "rtf/writer.h"
#include "tests/rtf/faces.h"
#include "tests/rtf/well_formed.h"

namespace lintaro::rtf {
namespace {

// The paragraph mark shares the run's format, so the text is written under a single font. Callers
// look for a substring, as the header and tables come before the run.
std::string OneRun(const std::string& text, const TFontRef& font) {
    const TFormat format{.Font = font, .SizeHalfPoints = 20, .Color = TRgb{0, 0, 255}};
    return WriteRtf({{{TAlignment::Left, {{text, format}}, format}}});
}

TEST(RtfWriter, TextGoesThroughTheRunFontsCharset) {
    struct TCase {
        const char* Name;
        TFontRef Font;
        std::string Text;
        std::string Written;
    };
    const TCase cases[] = {
        {"Cyrillic letter", Cyrillic, "Ж", "\\'c6"},
        {"numero sign", Cyrillic, "№", "\\'b9"},
        {"Symbol's less-or-equal", Symbol, "≤", "\\'a3"},
        {"Western letter", Western, "é", "\\'e9"},
        {"Cyrillic in a Western font", Western, "Ж", "\\u1046?"},
        {"less-or-equal outside Symbol", Cyrillic, "≤", "\\u8804?"},
        {"beyond the BMP", Cyrillic, "\U0001F600", "\\u-10179?\\u-8704?"},
        {"RTF's own characters", Western, "a{b}c\\d", "a\\{b\\}c\\\\d"},
        {"runs of blanks", Cyrillic, "x     y  ", "x     y  "},
        {"tab and line break", Cyrillic, "a\tb\u2028c", "a\\tab b\\line c"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NE(OneRun(c.Text, c.Font).find(c.Written), std::string::npos) << OneRun(c.Text, c.Font);
    }
}

TEST(RtfWriter, FontTableNamesEachFaceOnceInItsOwnCharset) {
    const TFontRef cyrillicName = MakeFont({.Name = "Шрифт", .Charset = CyrillicCharset});
    // A separate object with equal name and charset: both runs must share \f0, so faces are
    // matched by value.
    const TFontRef sameFaceAgain = MakeFont({.Name = "Шрифт", .Charset = CyrillicCharset});
    const TFormat first{.Font = cyrillicName};
    const TFormat second{.Font = sameFaceAgain, .Bold = true};
    const TFormat symbol{.Font = Symbol};
    const std::string rtf = WriteRtf({{{TAlignment::Left, {{"a", first}, {"b", second}, {"c", symbol}}, first}}});
    EXPECT_NE(rtf.find(R"({\fonttbl{\f0\fnil\fcharset204 \'d8\'f0\'e8\'f4\'f2;}{\f1\fnil\fcharset2 Symbol;}})"),
              std::string::npos)
        << rtf;
    // The second run sets no size or colour, so \fs24 and \cf0 are what the defaults are written
    // as.
    EXPECT_NE(rtf.find(R"(\plain\f0\fs24\b\cf0 b)"), std::string::npos) << rtf;
}

TEST(RtfWriter, DocumentsAreSevenBitWithBalancedBraces) {
    const TFormat plain{.Font = Cyrillic, .Bold = true, .Italic = true, .Underline = true};
    const TFormat symbol{.Font = Symbol, .SizeHalfPoints = 16};
    const TFormat fontless{.SizeHalfPoints = 16};
    ExpectWellFormed(WriteRtf({}));
    // \xff can't occur in valid UTF-8 and \x01 is a control character; neither may break the 7-bit
    // output or the brace balance.
    ExpectWellFormed(WriteRtf({{
        {TAlignment::Center, {{"{Ж}\\ é ≤ \xff\t\n\r\x01", plain}, {"}}}", symbol}, {"{", fontless}}, plain},
        {TAlignment::Justify, {}, fontless},
    }}));
}

}  // namespace
}  // namespace lintaro::rtf
