/*
 * Checks generated RTF by searching and scanning its raw text instead of parsing it. OneRun wraps
 * one piece of text in a one-paragraph document, which shows how a character is written under a
 * given font. ExpectWellFormed scans whole documents, both hand-made ones and the description of
 * each catalogue lesson. The last test looks at TimesRuns, which picks the fonts of a text's runs.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/lesson_catalog.h"
#include "core/rtf_fonts.h"
#include "core/rtf_writer.h"

namespace lintaro {
namespace {

// The same format goes to the run and to its paragraph, so the font under test is the only one
// passed in.
std::string OneRun(const std::string& text, const TRtfFont& font) {
    const TRtfFormat format{font, 10, false, false, false, TRtfColor{0, 0, 255}};
    return WriteRtf({{TRtfAlignment::Left, {{text, format}}, format}});
}

TEST(RtfWriterTest, TextGoesThroughTheRunFontsCharset) {
    struct TCase {
        const char* Name;
        TRtfFont Font;
        std::string Text;
        std::string Written;
    };
    const TCase cases[] = {
        {"Cyrillic letter", TimesNewRomanCyr, "Ж", "\\'c6"},
        {"numero sign", TimesNewRomanCyr, "№", "\\'b9"},
        {"Symbol's less-or-equal", SymbolFont, "≤", "\\'a3"},
        {"Western letter", TimesNewRoman, "é", "\\'e9"},
        {"Cyrillic in a Western font", TimesNewRoman, "Ж", "\\u1046?"},
        {"less-or-equal outside Symbol", TimesNewRomanCyr, "≤", "\\u8804?"},
        {"beyond the BMP", TimesNewRomanCyr, "\U0001F600", "\\u-10179?\\u-8704?"},
        {"RTF's own characters", TimesNewRoman, "a{b}c\\d", "a\\{b\\}c\\\\d"},
        {"runs of blanks", TimesNewRomanCyr, "x     y  ", "x     y  "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NE(OneRun(c.Text, c.Font).find(c.Written), std::string::npos) << OneRun(c.Text, c.Font);
    }
}

// Every byte is 7-bit and every unescaped brace has its partner, the outermost closing last.
void ExpectWellFormed(const std::string& rtf) {
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        // A failed ASSERT returns from this function only, so the caller still goes on to its next
        // document.
        ASSERT_LT(static_cast<unsigned char>(rtf[i]), 0x80) << "at " << i;
        if (rtf[i] == '\\') {
            ++i;
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            --depth;
            ASSERT_GE(depth, 0) << "at " << i;
            if (depth == 0) {
                EXPECT_EQ(i + 1, rtf.size()) << "text after the document";
            }
        }
    }
    EXPECT_EQ(depth, 0);
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
}

TEST(RtfWriterTest, DocumentsAreSevenBitWithBalancedBraces) {
    const TRtfFormat plain{TimesNewRomanCyr, 12, true, true, true, std::nullopt};
    ExpectWellFormed(WriteRtf({}));
    // The input mixes what could upset the scan: braces and a backslash in the text, a byte that
    // is never valid in UTF-8, a tab, a line break, closing braces without partners and a
    // paragraph with no runs.
    ExpectWellFormed(WriteRtf({{TRtfAlignment::Center,
                                {{"{Ж}\\ é ≤ \xff\t\n", plain}, {"}}}", {SymbolFont, 8, false, false, false, std::nullopt}}},
                                plain},
                               {TRtfAlignment::Left, {}, plain}}));
    for (const TLesson& lesson : LessonCatalog()) {
        SCOPED_TRACE(lesson.FunctionName);
        const std::string description = lesson.Description();
        ExpectWellFormed(description);
        EXPECT_NE(description.find("{\\*\\fname Times New Roman;}Times New Roman Cyr;"), std::string::npos);
        for (std::size_t at = description.find("\\u"); at != std::string::npos;
             at = description.find("\\u", at + 1)) {
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(description[at + 2])))
                << "a character outside its font's charset at " << at;
        }
    }
}

TEST(TimesRunsTest, LettersChooseTheFaceAndTheRestFollows) {
    const TRtfFormat style{SymbolFont, 11, true, false, false, TRtfColor{0, 0, 255}};
    struct TCase {
        const char* Text;
        std::vector<std::pair<std::string, const TRtfFont*>> Runs;
    };
    const TCase cases[] = {
        {"     МID$(строка, 2)", {{"     М", &TimesNewRomanCyr}, {"ID$(", &TimesNewRoman}, {"строка, 2)", &TimesNewRomanCyr}}},
        {"  B=LEN(A$)", {{"  B=LEN(A$)", &TimesNewRoman}}},
        {" \"ПРОГ\"", {{" \"ПРОГ\"", &TimesNewRomanCyr}}},
        {"  13 ", {{"  13 ", &TimesNewRomanCyr}}},
        {"", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::vector<TRtfRun> runs = TimesRuns(c.Text, style);
        ASSERT_EQ(runs.size(), c.Runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].Text, c.Runs[i].first);
            // The table holds pointers, but the fonts are compared by value, so a run may carry
            // its own copy.
            EXPECT_EQ(runs[i].Format.Font, *c.Runs[i].second);
            EXPECT_EQ(runs[i].Format.SizePt, 11);
            EXPECT_TRUE(runs[i].Format.Bold);
        }
    }
}

}  // namespace
}  // namespace lintaro
