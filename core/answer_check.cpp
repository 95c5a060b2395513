#include "core/answer_check.h"

namespace lintaro {
namespace {

// U+0000..U+0020 are one byte each in UTF-8, and no byte of a longer sequence
// falls in that range, so trimming bytes trims exactly those characters.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool AnswerMatches(std::string_view answer, std::string_view key) { return TrimBlanks(answer) == key; }

}  // namespace lintaro
