/*
 * Pins down the conversions between bytes in a font's charset, Unicode characters and UTF-8.
 * Tables of cases run through DecodeByte and EncodeChar, then through DecodeUtf8 and EncodeUtf8.
 * The directions report failure differently: decoding yields U+FFFD, whereas EncodeChar returns an
 * empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "rtf/codepage.h"

namespace lintaro::rtf {
namespace {

constexpr int Cyrillic = CyrillicCharset, Western = WesternCharset, Symbol = SymbolCharset;
constexpr char32_t Undefined = U'\uFFFD';

TEST(CodepageTest, BytesDecodeAndEncodeBothWays) {
    struct TCase {
        int Charset;
        std::uint8_t Byte;
        char32_t Char;
    };
    // A row is checked in both directions, so it may hold just a pair whose character encodes back
    // to the same byte. The charset decides the meaning: 0x41 is the Greek capital alpha in Symbol
    // and a Latin A in the other two.
    const TCase cases[] = {
        {Cyrillic, 0x41, U'A'},      {Cyrillic, 0x09, U'\t'},     {Cyrillic, 0xC0, U'А'},
        {Cyrillic, 0xFF, U'я'},      {Cyrillic, 0xA8, U'Ё'},      {Cyrillic, 0xB8, U'ё'},
        {Cyrillic, 0xB9, U'№'},      {Cyrillic, 0xA0, U'\u00A0'}, {Cyrillic, 0xAB, U'«'},
        {Cyrillic, 0x84, U'„'},      {Cyrillic, 0x93, U'“'},      {Cyrillic, 0x88, U'€'},
        {Cyrillic, 0xDD, U'Э'},      {Cyrillic, 0xCA, U'К'},      {Western, 0x80, U'€'},
        {Western, 0xE9, U'é'},       {Western, 0x9F, U'Ÿ'},       {Western, 0x41, U'A'},
        {Symbol, 0xA3, U'≤'},        {Symbol, 0xB3, U'≥'},        {Symbol, 0x61, U'α'},
        {Symbol, 0x41, U'Α'},        {Symbol, 0x32, U'2'},        {Symbol, 0x2E, U'.'},
        {Symbol, 0x20, U' '},        {Symbol, 0xB9, U'≠'},        {Symbol, 0xA5, U'∞'},
        {Symbol, 0xF1, U'\u232A'},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Charset) + ": " + std::to_string(c.Byte));
        EXPECT_EQ(DecodeByte(c.Charset, c.Byte), c.Char);
        EXPECT_EQ(EncodeChar(c.Charset, c.Char), std::optional<std::uint8_t>(c.Byte));
    }
}

TEST(CodepageTest, CharactersACharsetLacks) {
    struct TCase {
        int Charset;
        char32_t Char;
    };
    // Symbol has no Latin A, as its 0x41 is a Greek letter that merely looks the same. U+FFFD has
    // no byte either, so the result of decoding an undefined byte cannot be encoded again.
    const TCase cases[] = {
        {Cyrillic, U'≤'}, {Cyrillic, U'é'}, {Western, U'Ж'}, {Symbol, U'A'},
        {Symbol, U'Ж'},   {Cyrillic, Undefined}, {Cyrillic, U'\U0001F600'},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Charset) + ": " + std::to_string(std::uint32_t(c.Char)));
        EXPECT_FALSE(EncodeChar(c.Charset, c.Char).has_value());
    }
    EXPECT_EQ(DecodeByte(Western, 0x81), Undefined);
    EXPECT_EQ(DecodeByte(Symbol, 0xF0), Undefined);
}

TEST(CodepageTest, UnknownCharsetsReadAsWestern) {
    EXPECT_EQ(DecodeByte(77, 0xE9), U'é');
    EXPECT_EQ(DecodeByte(-1, 0x80), U'€');
}

TEST(CodepageTest, EveryCyrillicByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const char32_t ch = DecodeByte(Cyrillic, std::uint8_t(b));
        if (ch == Undefined) continue;
        SCOPED_TRACE(b);
        EXPECT_EQ(EncodeChar(Cyrillic, ch), std::optional<std::uint8_t>(b));
    }
    // This range is U+0410 to U+044F, 64 letters without Ё and ё, which lie outside it and have
    // rows in the first table.
    for (char32_t ch = U'А'; ch <= U'я'; ++ch) EXPECT_TRUE(EncodeChar(Cyrillic, ch).has_value());
}

TEST(CodepageTest, Utf8DecodesOneReplacementPerBadByte) {
    struct TCase {
        const char* Name;
        std::string Text;
        std::u32string Chars;
    };
    // Some literals are split, as in "\x80" "A", because a hex escape would take the following A
    // as another digit. A cut sequence costs one U+FFFD for each of its bytes: E2 89 before A
    // gives two.
    const TCase cases[] = {
        {"ASCII and Cyrillic", "A\xd0\x96", U"AЖ"},
        {"three and four bytes", "\xe2\x89\xa4\xf0\x9f\x98\x80", U"≤\U0001F600"},
        {"lone continuation", "\x80" "A", U"\uFFFDA"},
        {"truncated at the end", "A\xd0", U"A\uFFFD"},
        {"truncated before ASCII", "\xe2\x89" "A", U"\uFFFD\uFFFDA"},
        {"overlong", "\xc0\xaf", U"\uFFFD\uFFFD"},
        {"surrogate", "\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"NUL kept", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DecodeUtf8(c.Text), c.Chars);
    }
}

TEST(CodepageTest, Utf8EncodesEveryLengthAndReplacesNonCharacters) {
    const std::u32string text = U"A\u00e9\u0416\u2264\U0001F600";
    EXPECT_EQ(EncodeUtf8(text), "A\xc3\xa9\xd0\x96\xe2\x89\xa4\xf0\x9f\x98\x80");
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    // Casts are needed because no character literal may name a surrogate or a value above
    // U+10FFFF; both come out as EF BF BD, the UTF-8 form of U+FFFD.
    EXPECT_EQ(EncodeUtf8(std::u32string{char32_t(0xD800), char32_t(0x110000)}), "\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
}  // namespace lintaro::rtf
