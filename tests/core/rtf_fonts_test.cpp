/*
 * Checks how TimesRuns splits a line between the Western and Cyrillic Times faces while keeping
 * the rest of the given style.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rtf_fonts.h"

namespace lintaro {
namespace {

TEST(TimesRunsTest, LettersChooseTheFaceAndTheRestFollows) {
    const rtf::TFormat style{.Font = SymbolFont, .SizeHalfPoints = 22, .Bold = true, .Color = rtf::TRgb{0, 0, 255}};
    struct TCase {
        const char* Text;
        std::vector<std::pair<std::string, rtf::TFontRef>> Runs;
    };
    // In the first case the leading blanks join the Cyrillic letter after them, while "$(" stays
    // with the Latin letters before it. Text without letters makes one Cyrillic run, and empty
    // text makes none.
    const TCase cases[] = {
        {"     МID$(строка, 2)", {{"     М", TimesNewRomanCyr}, {"ID$(", TimesNewRoman}, {"строка, 2)", TimesNewRomanCyr}}},
        {"  B=LEN(A$)", {{"  B=LEN(A$)", TimesNewRoman}}},
        {" \"ПРОГ\"", {{" \"ПРОГ\"", TimesNewRomanCyr}}},
        {"  13 ", {{"  13 ", TimesNewRomanCyr}}},
        {"", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::vector<rtf::TRun> runs = TimesRuns(c.Text, style);
        ASSERT_EQ(runs.size(), c.Runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // Starting from the style and replacing only the font makes the comparison below catch
            // a lost size, bold flag or colour.
            rtf::TFormat expected = style;
            expected.Font = c.Runs[i].second;
            EXPECT_EQ(runs[i].Text, c.Runs[i].first);
            EXPECT_EQ(runs[i].Format, expected);
        }
    }
}

}  // namespace
}  // namespace lintaro
