#include "core/lesson_descriptions.h"

#include <vector>

#include "core/lesson_phrases.h"
#include "core/rtf_fonts.h"

namespace lintaro {
namespace {

constexpr TRtfColor DefinitionBlue{0, 0, 255};
constexpr TRtfColor ExampleLabelBlue{0, 128, 192};
constexpr TRtfColor Black{0, 0, 0};
constexpr TRtfColor ResultPink{255, 0, 128};
constexpr TRtfColor FullStopPurple{64, 0, 64};

constexpr int DefinitionSizePt = 11;
constexpr int BodySizePt = 10;
constexpr int ExampleIndent = 20;  // blanks before the second example line and the result
constexpr int ExampleLabelGap = 4;   // blanks between "Пример:" and the first example line
constexpr int CodeRangeNoteGap = 19;  // blanks between the CHR$ definition and its range note

TRtfFormat Style(int sizePt, bool bold, TRtfColor color) {
    return TRtfFormat{TimesNewRomanCyr, sizePt, bold, false, false, color};
}

void Append(std::vector<TRtfRun>& runs, std::vector<TRtfRun> more) {
    runs.insert(runs.end(), more.begin(), more.end());
}

std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// "( 0≤код≤255.)": the signs, and the number after the second one, come from the Symbol font.
std::vector<TRtfRun> CodeRangeNote() {
    const TRtfFormat times = Style(BodySizePt, false, DefinitionBlue);
    TRtfFormat timesBold = times;
    timesBold.Bold = true;
    TRtfFormat symbol = times;
    symbol.Font = SymbolFont;
    return {{"(", times},   {" ", timesBold}, {"0", times}, {"≤", symbol},
            {"код", times}, {"≤", symbol},    {"255.", symbol}, {")", times}};
}

TRtfParagraph Definition(const TDescriptionContent& content) {
    const TRtfFormat bold = Style(DefinitionSizePt, true, DefinitionBlue);
    const TRtfFormat regular = Style(DefinitionSizePt, false, DefinitionBlue);
    TRtfParagraph paragraph{content.DefinitionAlignment, {}, regular};
    const std::string signature = Blanks(content.LeadingBlanks) + std::string(content.Signature);
    Append(paragraph.Runs, TimesRuns(signature, bold));
    Append(paragraph.Runs, TimesRuns(content.Definition, regular));
    if (content.CodeRangeNote) {
        Append(paragraph.Runs, TimesRuns(Blanks(CodeRangeNoteGap), regular));
        Append(paragraph.Runs, CodeRangeNote());
    }
    return paragraph;
}

TRtfParagraph Result(const TDescriptionContent& content) {
    const TRtfFormat text = Style(BodySizePt, false, Black);
    TRtfParagraph paragraph{TRtfAlignment::Left, {}, text};
    const std::string value(content.ResultValue);
    Append(paragraph.Runs, TimesRuns(Blanks(ExampleIndent) + VariableGetsValue(content.ResultVariable), text));
    Append(paragraph.Runs, TimesRuns(" ", Style(BodySizePt, false, ResultPink)));
    Append(paragraph.Runs, TimesRuns(" " + value, Style(BodySizePt, true, ResultPink)));
    Append(paragraph.Runs, TimesRuns(" .", Style(BodySizePt, true, FullStopPurple)));
    return paragraph;
}

}  // namespace

std::string BuildLessonDescription(const TDescriptionContent& content) {
    const TRtfFormat body = Style(BodySizePt, false, Black);
    std::vector<TRtfParagraph> paragraphs{Definition(content)};
    if (content.GapAfterDefinition) paragraphs.push_back({TRtfAlignment::Left, {}, body});

    TRtfParagraph first{TRtfAlignment::Left, TimesRuns("Пример:", Style(BodySizePt, false, ExampleLabelBlue)), body};
    Append(first.Runs, TimesRuns(Blanks(ExampleLabelGap) + std::string(content.FirstExample), body));
    paragraphs.push_back(std::move(first));

    const std::string second = Blanks(ExampleIndent) + std::string(content.SecondExample);
    paragraphs.push_back({TRtfAlignment::Left, TimesRuns(second, body), body});
    paragraphs.push_back(Result(content));
    return WriteRtf(paragraphs);
}

}  // namespace lintaro
