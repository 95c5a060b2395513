#include "core/rtf_fonts.h"

#include <optional>

#include "core/codepage.h"

namespace lintaro {
namespace {

bool IsCyrillic(char32_t ch) { return ch >= U'\u0400' && ch <= U'\u04FF'; }

bool IsLatinLetter(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z') ||
           (ch >= U'\u00C0' && ch <= U'\u024F' && ch != U'\u00D7' && ch != U'\u00F7');
}

// The face a character asks for; none for blanks, digits and punctuation.
std::optional<TRtfFont> FaceFor(char32_t ch) {
    if (IsCyrillic(ch)) return TimesNewRomanCyr;
    if (IsLatinLetter(ch)) return TimesNewRoman;
    return std::nullopt;
}

}  // namespace

std::vector<TRtfRun> TimesRuns(std::string_view text, const TRtfFormat& style) {
    std::vector<TRtfRun> runs;
    std::u32string pending;
    std::optional<TRtfFont> face;
    auto flush = [&] {
        TRtfFormat format = style;
        format.Font = face.value_or(TimesNewRomanCyr);
        runs.push_back({EncodeUtf8(pending), format});
        pending.clear();
    };
    for (char32_t ch : DecodeUtf8(text)) {
        const std::optional<TRtfFont> wanted = FaceFor(ch);
        if (wanted && face && *wanted != *face) flush();
        if (wanted) face = wanted;
        pending.push_back(ch);
    }
    if (!pending.empty()) flush();
    return runs;
}

}  // namespace lintaro
