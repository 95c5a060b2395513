#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lintaro::rtf {

struct TRgb {
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const TRgb&) const = default;
};

// Character formatting of a run as the reader found it.
struct TCharFormat {
    std::string FontName;        // name in the font table, e.g. "Times New Roman Cyr"
    std::string UnderlyingName;  // its {\*\fname ...}, empty when none
    int Charset = 0;
    int SizeHalfPoints = 24;     // \fs
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    std::optional<TRgb> Color;   // empty: automatic (the window-text colour)
    bool operator==(const TCharFormat&) const = default;
};

// Text is UTF-8: \tab is stored as U+0009, \line as U+2028 (a line break
// inside the paragraph), \~ as U+00A0; blanks are kept as written.
struct TTextRun {
    std::string Text;
    TCharFormat Format;
};

enum class TParagraphAlignment { Left, Center, Right, Justify };

struct TParagraph {
    TParagraphAlignment Alignment = TParagraphAlignment::Left;
    std::vector<TTextRun> Runs;  // adjacent runs never share a format
    TCharFormat MarkFormat;      // the format in force at the paragraph mark
    std::string Text() const;    // all runs joined
};

// Paragraphs in order: one per \par, and a last one for text after the last
// \par only when there is such text. A document that ends with \par therefore
// has no empty paragraph after it: that line would show nothing anyway. The
// last paragraph's MarkFormat, which no \par gives, is its last run's format.
struct TDocument {
    std::vector<TParagraph> Paragraphs;
};

// Reads any byte string without fault; what cannot be understood is skipped.
TDocument ReadRtf(std::string_view rtf);

}  // namespace lintaro::rtf
