#pragma once

#include <string_view>

#include "rtf/document.h"

namespace lintaro {

// What a lesson's description says: the definition of the function and a
// worked example with its result. The look of the document is the same for
// every lesson and lies with DescriptionDocument.
struct TDescriptionContent {
    rtf::TAlignment DefinitionAlignment = rtf::TAlignment::Center;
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

// The description document: definition, two example lines, result.
rtf::TDocument DescriptionDocument(const TDescriptionContent& content);

}  // namespace lintaro
