/*
 * Turns paragraphs of formatted UTF-8 runs into one RTF string. WriteRtf first walks the whole
 * document to collect its distinct fonts and colours, because the header tables come before the
 * body that refers to them by index. Each non-empty run then gets its full formatting, followed by
 * its text encoded for the charset of its own font. One TRtfTables object numbers both the header
 * entries and the references, which keeps the two in step.
 */
#include "core/rtf_writer.h"

#include <algorithm>

#include "core/codepage.h"

namespace lintaro {
namespace {

// The font and colour tables of one document, in order of first use.
class TRtfTables {
public:
    // Paragraph marks are registered too, since they are written with a format of their own even
    // when the paragraph has no runs.
    explicit TRtfTables(const std::vector<TRtfParagraph>& paragraphs) {
        for (const TRtfParagraph& paragraph : paragraphs) {
            for (const TRtfRun& run : paragraph.Runs) Add(run.Format);
            Add(paragraph.MarkFormat);
        }
    }

    std::size_t FontIndex(const TRtfFont& font) const { return IndexOf(Fonts_, font); }
    // Colour 0 is the automatic text colour; the table's entries start at 1.
    std::size_t ColorIndex(const std::optional<TRtfColor>& color) const {
        return color ? IndexOf(Colors_, *color) + 1 : 0;
    }
    const std::vector<TRtfFont>& Fonts() const { return Fonts_; }
    const std::vector<TRtfColor>& Colors() const { return Colors_; }

private:
    template <typename T>
    static void AddOnce(std::vector<T>& table, const T& item) {
        if (std::find(table.begin(), table.end(), item) == table.end()) table.push_back(item);
    }
    template <typename T>
    static std::size_t IndexOf(const std::vector<T>& table, const T& item) {
        // Returns the table's size for an item that is missing, so look up only fonts and colours
        // of the paragraphs given to the constructor.
        return static_cast<std::size_t>(std::find(table.begin(), table.end(), item) - table.begin());
    }
    void Add(const TRtfFormat& format) {
        AddOnce(Fonts_, format.Font);
        if (format.Color) AddOnce(Colors_, *format.Color);
    }

    std::vector<TRtfFont> Fonts_;
    std::vector<TRtfColor> Colors_;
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

// Text goes through the font's charset: printable ASCII bytes as they are,
// other bytes as \'xx, characters the charset lacks as \uN.
void AppendText(std::string& out, std::string_view utf8, int charset) {
    for (char32_t ch : DecodeUtf8(utf8)) {
        if (ch == U'\t') {
            // The blank ends the control word and is not shown as text.
            out += "\\tab ";
            continue;
        }
        if (ch == U'\n') {
            out += "\\line ";
            continue;
        }
        // The tests below look at the encoded byte, not the character, because a charset may place
        // a character at a byte that differs from its code point.
        const std::optional<std::uint8_t> byte = EncodeChar(charset, ch);
        if (!byte) {
            AppendUnicode(out, ch);
        } else if (*byte >= 0x20 && *byte < 0x80) {
            // A bare backslash or brace would be read as RTF syntax and break the group structure.
            if (*byte == '\\' || *byte == '{' || *byte == '}') out += '\\';
            out += char(*byte);
        } else {
            AppendHexByte(out, *byte);
        }
    }
}

// The document's own code page, in which the font table's names are written.
constexpr int DocumentCharset = 204;

void AppendFontTable(std::string& out, const TRtfTables& tables) {
    out += "{\\fonttbl";
    for (std::size_t i = 0; i < tables.Fonts().size(); ++i) {
        const TRtfFont& font = tables.Fonts()[i];
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(font.Charset);
        // With an underlying name the nested group ends the \fcharset number; without one a blank
        // has to, or a name starting with a digit would run into it.
        if (!font.UnderlyingName.empty()) {
            out += "{\\*\\fname ";
            AppendText(out, font.UnderlyingName, DocumentCharset);
            out += ";}";
        } else {
            out += ' ';
        }
        AppendText(out, font.Name, DocumentCharset);
        out += ";}";
    }
    out += "}";
}

void AppendColorTable(std::string& out, const TRtfTables& tables) {
    // The lone semicolon is the empty entry 0, the automatic colour, which is why ColorIndex adds
    // 1 to table positions.
    out += "{\\colortbl ;";
    for (const TRtfColor& color : tables.Colors()) {
        out += "\\red" + std::to_string(color.Red) + "\\green" + std::to_string(color.Green) +
               "\\blue" + std::to_string(color.Blue) + ";";
    }
    out += "}";
}

// Sets every character property from scratch, so a run never inherits from the one before.
void AppendFormat(std::string& out, const TRtfFormat& format, const TRtfTables& tables) {
    // \plain clears the properties of the run before, so only those that are on need writing. \fs
    // counts half points: 12 pt gives \fs24.
    out += "\\plain\\f" + std::to_string(tables.FontIndex(format.Font)) + "\\fs" +
           std::to_string(format.SizePt * 2);
    if (format.Bold) out += "\\b";
    if (format.Italic) out += "\\i";
    if (format.Underline) out += "\\ul";
    // No blank follows the number here; the caller adds one before text, or goes on with a
    // backslash as \par does.
    out += "\\cf" + std::to_string(tables.ColorIndex(format.Color));
}

}  // namespace

std::string WriteRtf(const std::vector<TRtfParagraph>& paragraphs) {
    const TRtfTables tables(paragraphs);
    std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1";
    AppendFontTable(out, tables);
    AppendColorTable(out, tables);
    out += "\n";
    for (const TRtfParagraph& paragraph : paragraphs) {
        out += paragraph.Alignment == TRtfAlignment::Center ? "\\pard\\qc" : "\\pard\\ql";
        for (const TRtfRun& run : paragraph.Runs) {
            // Skipped runs leave no formatting behind, though their fonts and colours still stand
            // in the tables.
            if (run.Text.empty()) continue;
            AppendFormat(out, run.Format, tables);
            out += ' ';
            AppendText(out, run.Text, run.Format.Font.Charset);
        }
        // \pard resets only paragraph properties, so the mark gets its own character format, which
        // sets the height of an empty line.
        AppendFormat(out, paragraph.MarkFormat, tables);
        out += "\\par\n";
    }
    out += "}";
    return out;
}

}  // namespace lintaro
