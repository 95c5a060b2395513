/*
 * Builds and compares the pieces of a document held in memory.
 */
#include "rtf/document.h"

namespace lintaro::rtf {

TFontRef MakeFont(TFont font) { return std::make_shared<const TFont>(std::move(font)); }

bool TFormat::operator==(const TFormat& other) const {
    // One shared entry, or no font on either side, matches by pointer; a font on one side only
    // never does.
    const bool sameFont = Font == other.Font || (Font && other.Font && *Font == *other.Font);
    return sameFont && SizeHalfPoints == other.SizeHalfPoints && Bold == other.Bold && Italic == other.Italic &&
           Underline == other.Underline && Color == other.Color;
}

std::string TParagraph::Text() const {
    std::string text;
    for (const TRun& run : Runs) text += run.Text;
    return text;
}

void AppendText(std::vector<TRun>& runs, std::string_view text, const TFormat& format) {
    if (text.empty()) return;
    // The new run starts empty and gets its text below, as an extended one does.
    if (runs.empty() || !(runs.back().Format == format)) runs.push_back({{}, format});
    runs.back().Text += text;
}

}  // namespace lintaro::rtf
