#pragma once

#include <string>
#include <string_view>

#include "core/rtf_writer.h"

namespace lintaro {

// What a lesson's description says: the definition of the function and a
// worked example with its result. The look of the document is the same for
// every lesson and lies with BuildLessonDescription.
struct TDescriptionContent {
    TRtfAlignment DefinitionAlignment = TRtfAlignment::Center;
    int LeadingBlanks = 0;         // bold blanks before the signature
    std::string_view Signature;    // bold: the function with its arguments
    std::string_view Definition;   // regular: a hyphen-minus and the sentence
    bool CodeRangeNote = false;    // "( 0≤код≤255.)" after the sentence
    bool GapAfterDefinition = false;  // an empty paragraph before the example
    std::string_view FirstExample;
    std::string_view SecondExample;
    std::string_view ResultVariable;
    std::string_view ResultValue;
};

// The description as an RTF document: definition, two example lines, result.
std::string BuildLessonDescription(const TDescriptionContent& content);

}  // namespace lintaro
