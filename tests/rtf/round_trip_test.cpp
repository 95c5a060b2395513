/*
 * Writes hand-built documents with WriteRtf, reads the text back with ReadRtf and requires a
 * document equal to the first. One loop walks a table of cases, so a new case is one more row with
 * a name and a document. The check proves only that writer and reader agree with one another: a
 * mistake made the same way in both would pass here, and the writer's exact output is pinned by
 * its own tests.
 */
#include <gtest/gtest.h>

#include "rtf/codepage.h"
#include "rtf/reader.h"
#include "rtf/writer.h"
#include "tests/rtf/document_notation.h"
#include "tests/rtf/faces.h"

namespace lintaro::rtf {
namespace {

// Names that need escapes: Cyrillic in a Western font, RTF's own characters.
const TFontRef OddName =
    MakeFont({.Name = "Ж {odd} \\ name", .Charset = WesternCharset, .UnderlyingName = "Ärger Жук"});
// The same name in another charset is another table entry.
const TFontRef CyrillicArial = MakeFont({.Name = "Arial", .Charset = CyrillicCharset});
const TFontRef WesternArial = MakeFont({.Name = "Arial", .Charset = WesternCharset});

struct TRoundTripCase {
    const char* Name;
    TDocument Document;
};

// Sets the font alone, so size, colour and styles stay at TFormat's defaults. In the table a plain
// run follows the black one, which checks that an explicit TRgb{0, 0, 0} does not leak into text
// that names no colour.
const TFormat Plain{.Font = Western};

TEST(RtfRoundTrip, WhatIsWrittenReadsBackTheSame) {
    const TRoundTripCase cases[] = {
        {"no paragraphs", {}},
        {"one empty paragraph", {{{TAlignment::Left, {}, Plain}}}},
        {"every alignment, with empty paragraphs whose marks differ",
         {{{TAlignment::Left, {{"l", Plain}}, Plain},
           {TAlignment::Center, {}, {.Font = Cyrillic, .SizeHalfPoints = 18, .Bold = true}},
           {TAlignment::Right, {{"r", Plain}}, {.Font = Western, .Underline = true, .Color = TRgb{1, 2, 3}}},
           {TAlignment::Justify, {}, {.Font = Symbol, .SizeHalfPoints = 3276}}}}},
        {"every character property, one at a time and together",
         {{{TAlignment::Left,
            {{"b", {.Font = Western, .Bold = true}},
             {"i", {.Font = Western, .Italic = true}},
             {"u", {.Font = Western, .Underline = true}},
             {"all", {.Font = Cyrillic, .SizeHalfPoints = 1, .Bold = true, .Italic = true, .Underline = true,
                      .Color = TRgb{255, 0, 128}}},
             {"black", {.Font = Western, .Color = TRgb{0, 0, 0}}},
             {"automatic", Plain}},
            Plain}}}},
        {"text that needs escapes",
         {{{TAlignment::Left,
            {{"{braces} \\ back\ttab\u2028line\u00A0nbsp\u2011hyphen — \U0001F600", Plain},
             {"Привет, №1 «ё»", {.Font = Cyrillic}},
             {"Ж in a Western face", {.Font = Western, .Bold = true}},
             {"≤αΩ∞ 255. ∴{} \\", {.Font = Symbol}},
             {"€ é ÿ", {.Font = WesternArial}},
             {"Ё", {.Font = CyrillicArial}}},
            Plain}}}},
        {"blanks are kept as written", {{{TAlignment::Left, {{"   a     b   ", Plain}}, Plain}}}},
        {"font names that need escapes", {{{TAlignment::Left, {{"x", {.Font = OddName}}}, {.Font = OddName}}}}},
        {"runs and marks in no font, beside one that has a font",
         {{{TAlignment::Left, {{"Привет", {.SizeHalfPoints = 20}}, {"x", Plain}}, {}}}}},
    };
    for (const TRoundTripCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string rtf = WriteRtf(c.Document);
        // Equality takes in the formats of paragraph marks too, so an empty paragraph has to bring
        // back its own format although it has no run to carry it.
        EXPECT_EQ(ReadRtf(rtf), c.Document) << rtf;
    }
}

}  // namespace
}  // namespace lintaro::rtf
