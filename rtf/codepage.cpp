/*
 * Converts between bytes of the single-byte charsets and Unicode, and between UTF-8 and UTF-32.
 * The single-byte half rests on 256-entry tables built at first use and then kept: DecodeByte
 * indexes one directly, while EncodeChar runs a binary search over a sorted copy derived from it.
 * The UTF-8 half needs no tables and replaces invalid input instead of failing.
 */
#include "rtf/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace lintaro::rtf {
namespace {

using TByteTable = std::array<char32_t, 256>;

constexpr char32_t Undefined = U'\uFFFD';

// A single-byte code page decoded through iconv, byte by byte, once.
TByteTable TableFromIconv(const char* codepage) {
    TByteTable table{};
    // The byte order is named so that iconv writes no byte order mark in front of the character.
    iconv_t cd = iconv_open("UTF-32LE", codepage);
    for (int b = 0; b < 256; ++b) {
        table[b] = b < 128 ? char32_t(b) : Undefined;
        // When iconv_open fails the loop still runs, so ASCII decodes as usual and the upper half
        // stays Undefined.
        if (b < 128 || cd == iconv_t(-1)) continue;
        char in = char(b);
        unsigned char out[8] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        // Of the 8 bytes in out, 4 left over means exactly one code point was written. For CP1252
        // byte 0x80 they are AC 20 00 00, which gives U+20AC. A byte the code page leaves
        // unassigned makes iconv fail and keeps Undefined.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outLeft == 4) {
            table[b] = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 |
                       char32_t(out[3]) << 24;
        }
        // Puts the converter back in its initial state, so one byte's failure cannot affect the
        // next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    if (cd != iconv_t(-1)) iconv_close(cd);
    return table;
}

// The Symbol font's encoding; no iconv module knows it.
TByteTable SymbolTable() {
    TByteTable table{};
    // Control bytes stand for themselves. The two arrays below then fill 0x20 to 0x7E and 0xA0 to
    // 0xFE, which leaves 0x7F to 0x9F and 0xFF Undefined.
    for (int b = 0; b < 256; ++b) table[b] = b < 0x20 ? char32_t(b) : Undefined;
    static constexpr char32_t Printable[0x7F - 0x20] = {
        U' ', U'!', U'\u2200', U'#', U'\u2203', U'%', U'&', U'\u220B', U'(', U')', U'\u2217',
        U'+', U',', U'\u2212', U'.', U'/', U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
        U'8', U'9', U':', U';', U'<', U'=', U'>', U'?', U'\u2245', U'\u0391', U'\u0392',
        U'\u03A7', U'\u0394', U'\u0395', U'\u03A6', U'\u0393', U'\u0397', U'\u0399',
        U'\u03D1', U'\u039A', U'\u039B', U'\u039C', U'\u039D', U'\u039F', U'\u03A0',
        U'\u0398', U'\u03A1', U'\u03A3', U'\u03A4', U'\u03A5', U'\u03C2', U'\u03A9',
        U'\u039E', U'\u03A8', U'\u0396', U'[', U'\u2234', U']', U'\u22A5', U'_', U'\u203E',
        U'\u03B1', U'\u03B2', U'\u03C7', U'\u03B4', U'\u03B5', U'\u03C6', U'\u03B3',
        U'\u03B7', U'\u03B9', U'\u03D5', U'\u03BA', U'\u03BB', U'\u03BC', U'\u03BD',
        U'\u03BF', U'\u03C0', U'\u03B8', U'\u03C1', U'\u03C3', U'\u03C4', U'\u03C5',
        U'\u03D6', U'\u03C9', U'\u03BE', U'\u03C8', U'\u03B6', U'{', U'|', U'}', U'\u223C'};
    static constexpr char32_t Upper[0xFF - 0xA0] = {
        U'\u20AC', U'\u03D2', U'\u2032', U'\u2264', U'\u2044', U'\u221E', U'\u0192',
        U'\u2663', U'\u2666', U'\u2665', U'\u2660', U'\u2194', U'\u2190', U'\u2191',
        U'\u2192', U'\u2193', U'\u00B0', U'\u00B1', U'\u2033', U'\u2265', U'\u00D7',
        U'\u221D', U'\u2202', U'\u2022', U'\u00F7', U'\u2260', U'\u2261', U'\u2248',
        U'\u2026', U'\u23D0', U'\u23AF', U'\u21B5', U'\u2135', U'\u2111', U'\u211C',
        U'\u2118', U'\u2297', U'\u2295', U'\u2205', U'\u2229', U'\u222A', U'\u2283',
        U'\u2287', U'\u2284', U'\u2282', U'\u2286', U'\u2208', U'\u2209', U'\u2220',
        U'\u2207', U'\u00AE', U'\u00A9', U'\u2122', U'\u220F', U'\u221A', U'\u22C5',
        U'\u00AC', U'\u2227', U'\u2228', U'\u21D4', U'\u21D0', U'\u21D1', U'\u21D2',
        U'\u21D3', U'\u25CA', U'\u2329', U'\u00AE', U'\u00A9', U'\u2122', U'\u2211',
        U'\u239B', U'\u239C', U'\u239D', U'\u23A1', U'\u23A2', U'\u23A3', U'\u23A7',
        U'\u23A8', U'\u23A9', U'\u23AA', Undefined, U'\u232A', U'\u222B', U'\u2320',
        U'\u23AE', U'\u2321', U'\u239E', U'\u239F', U'\u23A0', U'\u23A4', U'\u23A5',
        U'\u23A6', U'\u23AB', U'\u23AC', U'\u23AD'};
    // The arrays start at the first byte of their range: byte 0x61 reads Printable[0x41], U+03B1.
    for (int b = 0x20; b < 0x7F; ++b) table[b] = Printable[b - 0x20];
    for (int b = 0xA0; b < 0xFF; ++b) table[b] = Upper[b - 0xA0];
    return table;
}

// Each table is built the first time its code page is asked for.
const TByteTable& TableFor(int charset) {
    switch (charset) {
        case CyrillicCharset: {
            // A local static is initialised once, even when threads race for it, and lives on to
            // the program's end, so the returned reference stays valid.
            static const TByteTable Cyrillic = TableFromIconv("CP1251");
            return Cyrillic;
        }
        case SymbolCharset: {
            static const TByteTable Symbol = SymbolTable();
            return Symbol;
        }
        default: {
            static const TByteTable Western = TableFromIconv("CP1252");
            return Western;
        }
    }
}

// Character to byte, sorted by character; where a table holds a character
// twice the lower byte comes first, and wins.
using TReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 256>;

TReverseTable Reverse(const TByteTable& table) {
    TReverseTable reverse;
    for (int b = 0; b < 256; ++b) reverse[b] = {table[b], std::uint8_t(b)};
    // Entries go in by byte order, and the stable sort keeps that order among equal characters.
    // Symbol has U+00AE at 0xD2 and 0xE2, so a search meets 0xD2 first.
    std::stable_sort(reverse.begin(), reverse.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return reverse;
}

// The cases must match those of TableFor, or a character would be encoded by another charset than
// the one that decodes it.
const TReverseTable& ReverseTableFor(int charset) {
    switch (charset) {
        case CyrillicCharset: {
            static const TReverseTable Cyrillic = Reverse(TableFor(CyrillicCharset));
            return Cyrillic;
        }
        case SymbolCharset: {
            static const TReverseTable Symbol = Reverse(TableFor(SymbolCharset));
            return Symbol;
        }
        default: {
            static const TReverseTable Western = Reverse(TableFor(WesternCharset));
            return Western;
        }
    }
}

}  // namespace

// The byte type cannot exceed the table's last index, so no range check is needed. A byte without
// a character gives U+FFFD.
char32_t DecodeByte(int charset, std::uint8_t byte) { return TableFor(charset)[byte]; }

std::optional<std::uint8_t> EncodeChar(int charset, char32_t ch) {
    // Both Windows code pages keep ASCII as it is; only Symbol moves it.
    if (ch < 0x80 && charset != SymbolCharset) return std::uint8_t(ch);
    // U+FFFD fills the unassigned table entries, so the search would find it and return a byte
    // that means nothing, 0x7F for Symbol.
    if (ch == Undefined) return std::nullopt;
    const TReverseTable& reverse = ReverseTableFor(charset);
    const auto found = std::lower_bound(reverse.begin(), reverse.end(), ch,
                                        [](const auto& entry, char32_t c) { return entry.first < c; });
    // lower_bound stops at the first entry not below ch, which may be a greater character or the
    // end, so equality has to be checked. U+0410 is found as 0xC0 in Windows-1251 but has no entry
    // in Windows-1252.
    if (found == reverse.end() || found->first != ch) return std::nullopt;
    return found->second;
}

int CharsetOfCodePage(int codePage) { return codePage == 1251 ? CyrillicCharset : WesternCharset; }

// By hand rather than through iconv: iconv stops at the first bad sequence,
// and the rule here is one U+FFFD per bad byte, then go on.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each pass consumes at least one byte and adds one code point, so this capacity is enough.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length; 0 marks a stray continuation byte or
        // a lead of 0xF8 and above.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                   : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F
                    : lead & 0x07;
        // Tested before the loop reads the trailing bytes, so a sequence cut off by the end of
        // text is never read past it.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            valid = (c & 0xC0) == 0x80;
            // Each trailing byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = cp << 6 | (c & 0x3F);
        }
        static constexpr char32_t Smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, surrogates and values past U+10FFFF. C0 80 yields 0, below the
        // 0x80 a two-byte form must reach, and so becomes two U+FFFD.
        valid = valid && cp >= Smallest[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (valid) {
            out.push_back(cp);
            i += length;
        } else {
            out.push_back(Undefined);
            // Skips only the one byte, not length, so good text after a broken sequence survives:
            // E2 82 41 gives two U+FFFD and then A.
            ++i;
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF have no UTF-8 form; replacing them keeps the appended
    // bytes valid.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Undefined;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        // The shift binds tighter than the or: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3
        // A9.
        out.push_back(char(0xC0 | cp >> 6));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | cp >> 12));
        out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | cp >> 18));
        out.push_back(char(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) AppendUtf8(out, cp);
    return out;
}

}  // namespace lintaro::rtf
