#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lintaro {

// Single-byte code pages by RTF charset number: 204 Windows-1251, 0 Windows-1252
// (also used for unknown charsets), 2 the Symbol font's own encoding.
char32_t DecodeByte(int charset, std::uint8_t byte);
std::optional<std::uint8_t> EncodeChar(int charset, char32_t ch);

// UTF-8 helpers; invalid sequences decode to U+FFFD, one per bad byte.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace lintaro
