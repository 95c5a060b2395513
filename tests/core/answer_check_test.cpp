/*
 * Feeds tables of answer and key pairs to AnswerMatches and compares the verdict with the one each
 * row expects. Together the rows pin one rule: bytes with codes from 0x00 to 0x20 are dropped from
 * both ends of the answer, and what remains must equal the key byte for byte. Nothing is decoded,
 * case-folded or read as a number, so malformed UTF-8 is simply text that differs or agrees.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/answer_check.h"

namespace lintaro {
namespace {

using namespace std::string_literals;

struct TCase {
    const char* Name;
    std::string Answer;
    std::string Key;
    bool Matches;
};

TEST(AnswerMatchesTest, TrimsOnlyCodesUpToBlankAndOnlyAtTheEnds) {
    // Literals holding NUL need the s suffix, because a std::string built from a plain literal
    // would stop at the first NUL and the rows would test shorter text.
    const TCase cases[] = {
        {"exact", "11", "11", true},
        {"blanks and tabs around", " \t 11\t  ", "11", true},
        {"every control character around", "\x01\x08\n\r\x1f"s + "11" + "\x0b\x0c\x1e", "11", true},
        {"NUL bytes around", "\0\0"s + "11" + "\0"s, "11", true},
        {"NUL byte inside", "1\0"s + "1", "11", false},
        {"blank inside", "1 1", "11", false},
        {"no-break space before", "\u00A011", "11", false},
        {"DEL after", "11\x7f", "11", false},
        {"empty", "", "11", false},
        {"only blanks", " \t\r\n ", "11", false},
        {"inner blank of the key kept", "  \" 3\"  ", "\" 3\"", true},
        {"inner blank of the key missing", "\"3\"", "\" 3\"", false},
        {"blank before the quote", " \" 3\"", "\" 3\"", true},
        {"letter case counts", "\"ви\"", "\"ВИ\"", false},
        {"Cyrillic for Latin", "\"К\"", "\"K\"", false},
        {"Latin for Cyrillic", "\"TOP\"", "\"ТОР\"", false},
        {"guillemets are no quotes", "«ВИ»", "\"ВИ\"", false},
        {"typographic quotes are no quotes", "„ВИ“", "\"ВИ\"", false},
        {"numbers are text", "011", "11", false},
        {"sign counts", "+11", "11", false},
        {"longer answer", "111", "11", false},
        {"shorter answer", "1", "11", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AnswerMatches(c.Answer, c.Key), c.Matches);
    }
}

TEST(AnswerMatchesTest, TakesAnyBytes) {
    const std::string megabyteOfBlanks(1 << 20, ' ');
    // The literal "\xff" "11\xc3" is split because the hex escape would otherwise take the digits
    // 11 as part of itself.
    const TCase cases[] = {
        {"invalid UTF-8 around", "\xff" "11\xc3", "11", false},
        {"lone continuation bytes", "\x80\xbf", "\x80\xbf", true},
        {"truncated sequence", "\"\xd0\"", "\"Э\"", false},
        {"megabyte of blanks around the key", megabyteOfBlanks + "64" + megabyteOfBlanks, "64", true},
        {"megabyte of blanks alone", megabyteOfBlanks, "64", false},
        {"megabyte of text", std::string(1 << 20, 'x'), "64", false},
        {"empty key", "   ", "", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AnswerMatches(c.Answer, c.Key), c.Matches);
    }
}

}  // namespace
}  // namespace lintaro
