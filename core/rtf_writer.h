#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lintaro {

// A face as the font table names it. Charset 204 is Cyrillic (Windows-1251),
// 0 Western (Windows-1252), 2 Symbol. UnderlyingName goes into {\*\fname ...}.
struct TRtfFont {
    std::string Name;
    int Charset = 0;
    std::string UnderlyingName;  // empty: none
    bool operator==(const TRtfFont&) const = default;
};

struct TRtfColor {
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const TRtfColor&) const = default;
};

struct TRtfFormat {
    TRtfFont Font;
    int SizePt = 12;  // whole points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    std::optional<TRtfColor> Color;  // empty: the automatic text colour
};

struct TRtfRun {
    std::string Text;  // UTF-8; encoded through the run's font charset
    TRtfFormat Format;
};

enum class TRtfAlignment { Left, Center };

struct TRtfParagraph {
    TRtfAlignment Alignment = TRtfAlignment::Left;
    std::vector<TRtfRun> Runs;
    TRtfFormat MarkFormat;  // formatting of the paragraph mark (height of an empty paragraph)
};

// Writes the paragraphs as one RTF document; every paragraph ends with \par.
std::string WriteRtf(const std::vector<TRtfParagraph>& paragraphs);

}  // namespace lintaro
