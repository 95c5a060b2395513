/*
 * Splits text into runs by the script of its letters, so that each run can name a Times face whose
 * character set suits them.
 */
#include "core/rtf_fonts.h"

namespace lintaro {
namespace {

bool IsCyrillic(char32_t ch) { return ch >= U'\u0400' && ch <= U'\u04FF'; }

// The signs × and ÷ lie among the accented Latin letters in Unicode, so they are taken out by
// hand.
bool IsLatinLetter(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z') ||
           (ch >= U'\u00C0' && ch <= U'\u024F' && ch != U'\u00D7' && ch != U'\u00F7');
}

// The face a character asks for; none for blanks, digits and punctuation.
rtf::TFontRef FaceFor(char32_t ch) {
    if (IsCyrillic(ch)) return TimesNewRomanCyr;
    if (IsLatinLetter(ch)) return TimesNewRoman;
    return nullptr;
}

}  // namespace

std::vector<rtf::TRun> TimesRuns(std::string_view text, const rtf::TFormat& style) {
    std::vector<rtf::TRun> runs;
    std::u32string pending;
    rtf::TFontRef face;
    auto flush = [&] {
        rtf::TFormat format = style;
        format.Font = face ? face : TimesNewRomanCyr;
        runs.push_back({rtf::EncodeUtf8(pending), format});
        pending.clear();
    };
    for (char32_t ch : rtf::DecodeUtf8(text)) {
        const rtf::TFontRef wanted = FaceFor(ch);
        // In A$="МОЙ the first run is A$=" and ends at М: signs ask for no face, and the first
        // letter sets one without a flush.
        if (wanted && face && wanted != face) flush();
        if (wanted) face = wanted;
        pending.push_back(ch);
    }
    // An empty text never fills pending and so gives no runs at all.
    if (!pending.empty()) flush();
    return runs;
}

}  // namespace lintaro
