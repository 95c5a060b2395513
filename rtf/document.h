#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lintaro::rtf {

struct TRgb {
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const TRgb&) const = default;
};

// A font table entry. Charset 204 is Cyrillic (Windows-1251), 0 Western
// (Windows-1252), 2 Symbol. UnderlyingName is the {\*\fname ...} that a
// name such as "Times New Roman Cyr" stands for; empty when there is none.
struct TFont {
    std::string Name;
    int Charset = 0;
    std::string UnderlyingName;
    bool operator==(const TFont&) const = default;
};

// Runs set in one face share its entry, so a run costs no copy of the name.
using TFontRef = std::shared_ptr<const TFont>;

TFontRef MakeFont(TFont font);

// Character formatting. No font means the document named none that exists.
struct TFormat {
    TFontRef Font;
    int SizeHalfPoints = 24;     // \fs: 12 pt
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    std::optional<TRgb> Color;   // empty: automatic (the window-text colour)
    bool operator==(const TFormat& other) const;  // fonts compare by value
};

// Text is UTF-8: \tab is U+0009, \line U+2028 (a line break inside the
// paragraph), \~ U+00A0; blanks are kept as written.
struct TRun {
    std::string Text;
    TFormat Format;
    bool operator==(const TRun&) const = default;
};

enum class TAlignment : std::uint8_t { Left, Center, Right, Justify };

struct TParagraph {
    TAlignment Alignment = TAlignment::Left;
    std::vector<TRun> Runs;  // none empty, and adjacent runs never share a format
    TFormat MarkFormat;      // the format of the paragraph mark (the height of an empty paragraph)
    std::string Text() const;  // all runs joined
    bool operator==(const TParagraph&) const = default;
};

// Appends text in a format, joining it to the last run when that has the same format.
void AppendText(std::vector<TRun>& runs, std::string_view text, const TFormat& format);

// Paragraphs in order, each ended by its paragraph mark (\par).
struct TDocument {
    std::vector<TParagraph> Paragraphs;
    bool operator==(const TDocument&) const = default;
};

}  // namespace lintaro::rtf
