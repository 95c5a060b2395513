/*
 * Joins a paragraph's runs into one string, dropping their formats.
 */
#include "platform/rtf/rtf_document.h"

namespace lintaro::rtf {

std::string TParagraph::Text() const {
    std::string text;
    for (const TTextRun& run : Runs) text += run.Text;
    return text;
}

}  // namespace lintaro::rtf
