#pragma once

#include <string_view>

namespace lintaro {

// True when the answer, with the characters U+0000..U+0020 removed from both
// ends, equals the key code point for code point (byte for byte in UTF-8).
bool AnswerMatches(std::string_view answer, std::string_view key);

}  // namespace lintaro
