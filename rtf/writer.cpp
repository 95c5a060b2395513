#include "rtf/writer.h"

#include <map>
#include <tuple>

#include "rtf/codepage.h"

namespace lintaro::rtf {
namespace {

// The font and colour tables of one document, in order of first use. Each
// lookup is a search in an ordered index, so writing is never quadratic in
// the number of runs and faces.
class TTables {
public:
    explicit TTables(const TDocument& document) {
        for (const TParagraph& paragraph : document.Paragraphs) {
            for (const TRun& run : paragraph.Runs) Add(run.Format);
            Add(paragraph.MarkFormat);
        }
    }

    // A format without a font names the number after the table's last, which no entry has.
    std::size_t FontIndex(const TFontRef& font) const { return font ? FontIndex_.at(*font) : Fonts_.size(); }
    // Colour 0 is the automatic text colour; the table's entries start at 1.
    std::size_t ColorIndex(const std::optional<TRgb>& color) const {
        return color ? ColorIndex_.at(Key(*color)) + 1 : 0;
    }
    const std::vector<const TFont*>& Fonts() const { return Fonts_; }
    const std::vector<TRgb>& Colors() const { return Colors_; }

private:
    struct TFontOrder {
        bool operator()(const TFont& a, const TFont& b) const {
            return std::tie(a.Name, a.Charset, a.UnderlyingName) < std::tie(b.Name, b.Charset, b.UnderlyingName);
        }
    };
    static std::uint32_t Key(const TRgb& color) {
        return std::uint32_t(color.Red) << 16 | std::uint32_t(color.Green) << 8 | color.Blue;
    }
    void Add(const TFormat& format) {
        if (format.Font) {
            const auto [entry, added] = FontIndex_.try_emplace(*format.Font, Fonts_.size());
            if (added) Fonts_.push_back(&entry->first);
        }
        if (format.Color && ColorIndex_.try_emplace(Key(*format.Color), Colors_.size()).second) {
            Colors_.push_back(*format.Color);
        }
    }

    std::map<TFont, std::size_t, TFontOrder> FontIndex_;
    std::vector<const TFont*> Fonts_;  // in table order, pointing into FontIndex_
    std::map<std::uint32_t, std::size_t> ColorIndex_;
    std::vector<TRgb> Colors_;
};

void AppendHexByte(std::string& out, std::uint8_t byte) {
    static constexpr char Digits[] = "0123456789abcdef";
    out += "\\'";
    out += Digits[byte >> 4];
    out += Digits[byte & 0xF];
}

// \uN takes a signed 16-bit N; characters beyond the BMP go as a surrogate pair.
void AppendUnicode(std::string& out, char32_t ch) {
    auto unit = [&out](unsigned value) {
        out += "\\u" + std::to_string(value > 0x7FFF ? int(value) - 0x10000 : int(value)) + "?";
    };
    if (ch > 0xFFFF) {
        const unsigned offset = ch - 0x10000;
        unit(0xD800 + (offset >> 10));
        unit(0xDC00 + (offset & 0x3FF));
    } else {
        unit(ch);
    }
}

// Printable ASCII bytes go as they are, other bytes as \'xx, characters the
// charset lacks as \uN. Control characters other than the tab carry no text.
void AppendText(std::string& out, std::string_view utf8, int charset) {
    for (char32_t ch : DecodeUtf8(utf8)) {
        if (ch == U'\t') {
            out += "\\tab ";
            continue;
        }
        if (ch == U'\u2028') {
            out += "\\line ";
            continue;
        }
        if (ch < 0x20) continue;
        const std::optional<std::uint8_t> byte = EncodeChar(charset, ch);
        if (!byte) {
            AppendUnicode(out, ch);
        } else if (*byte >= 0x20 && *byte < 0x80) {
            if (*byte == '\\' || *byte == '{' || *byte == '}') out += '\\';
            out += char(*byte);
        } else {
            AppendHexByte(out, *byte);
        }
    }
}

// A font's names are written in its own charset, except that no name is in the Symbol encoding.
void AppendFontTable(std::string& out, const TTables& tables) {
    out += "{\\fonttbl";
    for (std::size_t i = 0; i < tables.Fonts().size(); ++i) {
        const TFont& font = *tables.Fonts()[i];
        const int nameCharset = font.Charset == SymbolCharset ? WesternCharset : font.Charset;
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(font.Charset);
        if (!font.UnderlyingName.empty()) {
            out += "{\\*\\fname ";
            AppendText(out, font.UnderlyingName, nameCharset);
            out += ";}";
        } else {
            out += ' ';
        }
        AppendText(out, font.Name, nameCharset);
        out += ";}";
    }
    out += "}";
}

void AppendColorTable(std::string& out, const TTables& tables) {
    out += "{\\colortbl ;";
    for (const TRgb& color : tables.Colors()) {
        out += "\\red" + std::to_string(color.Red) + "\\green" + std::to_string(color.Green) +
               "\\blue" + std::to_string(color.Blue) + ";";
    }
    out += "}";
}

// Sets every character property from scratch, so a run never inherits from the one before.
void AppendFormat(std::string& out, const TFormat& format, const TTables& tables) {
    out += "\\plain\\f" + std::to_string(tables.FontIndex(format.Font)) + "\\fs" +
           std::to_string(format.SizeHalfPoints);
    if (format.Bold) out += "\\b";
    if (format.Italic) out += "\\i";
    if (format.Underline) out += "\\ul";
    out += "\\cf" + std::to_string(tables.ColorIndex(format.Color));
}

const char* AlignmentWord(TAlignment alignment) {
    switch (alignment) {
        case TAlignment::Center: return "\\qc";
        case TAlignment::Right: return "\\qr";
        case TAlignment::Justify: return "\\qj";
        case TAlignment::Left: break;
    }
    return "\\ql";
}

}  // namespace

std::string WriteRtf(const TDocument& document) {
    const TTables tables(document);
    std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1";
    AppendFontTable(out, tables);
    AppendColorTable(out, tables);
    out += "\n";
    for (const TParagraph& paragraph : document.Paragraphs) {
        out += "\\pard";
        out += AlignmentWord(paragraph.Alignment);
        for (const TRun& run : paragraph.Runs) {
            if (run.Text.empty()) continue;
            AppendFormat(out, run.Format, tables);
            out += ' ';
            AppendText(out, run.Text, run.Format.Font ? run.Format.Font->Charset : CyrillicCharset);
        }
        AppendFormat(out, paragraph.MarkFormat, tables);
        out += "\\par\n";
    }
    out += "}";
    return out;
}

}  // namespace lintaro::rtf
