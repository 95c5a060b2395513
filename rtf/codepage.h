#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lintaro::rtf {

// RTF charset numbers of the single-byte code pages read and written here.
inline constexpr int WesternCharset = 0;    // Windows-1252, also used for unknown charsets
inline constexpr int SymbolCharset = 2;     // the Symbol font's own encoding
inline constexpr int CyrillicCharset = 204; // Windows-1251

char32_t DecodeByte(int charset, std::uint8_t byte);
std::optional<std::uint8_t> EncodeChar(int charset, char32_t ch);

// The charset of a Windows code page number as \ansicpg gives it.
int CharsetOfCodePage(int codePage);

// UTF-8 helpers; invalid sequences decode to U+FFFD, one per bad byte.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace lintaro::rtf
