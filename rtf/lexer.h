#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lintaro::rtf {

enum class TTokenKind {
    End,            // no input left
    GroupOpen,      // {
    GroupClose,     // }
    ControlWord,    // \word or \wordN
    ControlSymbol,  // \ followed by one character that is not a letter
    TextByte,       // one byte of plain text
    HexByte,        // \'xx
    BinaryData,     // the bytes that follow \binN
};

struct TToken {
    TTokenKind Kind = TTokenKind::End;
    std::string_view Word;  // ControlWord: its letters
    bool HasParameter = false;
    int Parameter = 0;      // ControlWord: saturated to +-MaxParameter
    std::uint8_t Byte = 0;  // TextByte, HexByte, and the character of a ControlSymbol
};

// Splits RTF text into tokens. It never reads past the end of its input and
// always moves forward, so any byte string ends in End after at most one
// token per input byte. Line breaks in the input carry no meaning and are dropped.
class TRtfLexer {
public:
    static constexpr int MaxParameter = 1'000'000'000;

    explicit TRtfLexer(std::string_view input) : Input_(input) {}
    TToken Next();

private:
    TToken ReadControl();
    TToken ReadControlWord();
    bool AtEnd() const { return Position_ >= Input_.size(); }
    unsigned char Peek() const { return static_cast<unsigned char>(Input_[Position_]); }

    std::string_view Input_;
    std::size_t Position_ = 0;
};

}  // namespace lintaro::rtf
