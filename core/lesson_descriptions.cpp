/*
 * Lays out a lesson's description as a short styled document. The words come from
 * TDescriptionContent, while sizes, colours and indents are fixed here. Definition and Result each
 * build one paragraph, and DescriptionDocument puts the example lines between them. Text other
 * than the range note passes through TimesRuns, which picks the face by letter, so the Font in a
 * format given to it has no effect.
 */
#include "core/lesson_descriptions.h"

#include <string>
#include <vector>

#include "core/document_palette.h"
#include "core/lesson_phrases.h"
#include "core/rtf_fonts.h"

namespace lintaro {
namespace {

using rtf::TAlignment;
using rtf::TFormat;
using rtf::TParagraph;
using rtf::TRun;

constexpr int DefinitionSize = 22;  // half points: 11 pt
constexpr int BodySize = 20;        // 10 pt
constexpr int ExampleIndent = 20;  // blanks before the second example line and the result
constexpr int ExampleLabelGap = 4;   // blanks between "Пример:" and the first example line
constexpr int CodeRangeNoteGap = 19;  // blanks between the CHR$ definition and its range note

// The examples and the result: 10 pt, regular, black.
TFormat BodyFormat() { return {.Font = TimesNewRomanCyr, .SizeHalfPoints = BodySize, .Color = palette::Black}; }

void Append(std::vector<TRun>& runs, const std::vector<TRun>& more) {
    for (const TRun& run : more) rtf::AppendText(runs, run.Text, run.Format);
}

std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// "( 0≤код≤255.)": the signs, and the number after the second one, come from the Symbol font.
std::vector<TRun> CodeRangeNote() {
    // These runs are built by hand because TimesRuns never picks the Symbol font; it would leave ≤
    // in the Times run around it.
    const TFormat times{.Font = TimesNewRomanCyr, .SizeHalfPoints = BodySize, .Color = palette::Blue};
    TFormat timesBold = times;
    timesBold.Bold = true;
    TFormat symbol = times;
    symbol.Font = SymbolFont;
    return {{"(", times},   {" ", timesBold}, {"0", times}, {"≤", symbol},
            {"код", times}, {"≤", symbol},    {"255.", symbol}, {")", times}};
}

TParagraph Definition(const TDescriptionContent& content) {
    const TFormat regular{.Font = TimesNewRomanCyr, .SizeHalfPoints = DefinitionSize, .Color = palette::Blue};
    TFormat bold = regular;
    bold.Bold = true;
    TParagraph paragraph{content.DefinitionAlignment, {}, regular};
    // The blanks belong to the bold signature. For MID$ five of them share a run with the Cyrillic
    // М, and the Latin ID$( starts the next run.
    const std::string signature = Blanks(content.LeadingBlanks) + std::string(content.Signature);
    Append(paragraph.Runs, TimesRuns(signature, bold));
    Append(paragraph.Runs, TimesRuns(content.Definition, regular));
    if (content.CodeRangeNote) {
        Append(paragraph.Runs, TimesRuns(Blanks(CodeRangeNoteGap), regular));
        Append(paragraph.Runs, CodeRangeNote());
    }
    return paragraph;
}

TParagraph Result(const TDescriptionContent& content) {
    const TFormat body = BodyFormat();
    TFormat value = body;
    value.Color = palette::Pink;
    TFormat valueBold = value;
    valueBold.Bold = true;
    TFormat fullStop = valueBold;
    fullStop.Color = palette::Plum;
    TParagraph paragraph{TAlignment::Left, {}, body};
    // For LEN the line is twenty blanks, the phrase naming B, a regular blank, a bold " 13" and a
    // bold " .", so two blanks stand before the value.
    Append(paragraph.Runs, TimesRuns(Blanks(ExampleIndent) + VariableGetsValue(content.ResultVariable), body));
    Append(paragraph.Runs, TimesRuns(" ", value));
    std::string resultValue = " ";
    resultValue += content.ResultValue;
    Append(paragraph.Runs, TimesRuns(resultValue, valueBold));
    Append(paragraph.Runs, TimesRuns(" .", fullStop));
    return paragraph;
}

}  // namespace

rtf::TDocument DescriptionDocument(const TDescriptionContent& content) {
    const TFormat body = BodyFormat();
    rtf::TDocument document{{Definition(content)}};
    // A paragraph with no runs makes the empty line; it still carries the body format.
    if (content.GapAfterDefinition) document.Paragraphs.push_back({TAlignment::Left, {}, body});

    TFormat exampleLabel = body;
    exampleLabel.Color = palette::SkyBlue;
    // The label and the first example share one paragraph: "Пример:" in sky blue, then four blanks
    // and the example in black.
    TParagraph first{TAlignment::Left, TimesRuns("Пример:", exampleLabel), body};
    Append(first.Runs, TimesRuns(Blanks(ExampleLabelGap) + std::string(content.FirstExample), body));
    document.Paragraphs.push_back(std::move(first));

    const std::string second = Blanks(ExampleIndent) + std::string(content.SecondExample);
    document.Paragraphs.push_back({TAlignment::Left, TimesRuns(second, body), body});
    document.Paragraphs.push_back(Result(content));
    return document;
}

}  // namespace lintaro
