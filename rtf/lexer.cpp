/*
 * Splits RTF input into tokens, one for each call of Next. Next takes a byte and hands what
 * follows a backslash to ReadControl, which leaves control words to ReadControlWord; all three
 * advance the shared Position_ past what they consume. End from ReadControl means a dropped
 * escape, but from Next it means the input is used up.
 */
#include "rtf/lexer.h"

#include <algorithm>
#include <charconv>

namespace lintaro::rtf {
namespace {

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

TToken Token(TTokenKind kind, std::uint8_t byte = 0) {
    TToken token;
    token.Kind = kind;
    token.Byte = byte;
    return token;
}

}  // namespace

TToken TRtfLexer::Next() {
    while (!AtEnd()) {
        const unsigned char c = Peek();
        ++Position_;
        switch (c) {
            case '{': return Token(TTokenKind::GroupOpen);
            case '}': return Token(TTokenKind::GroupClose);
            case '\r':
            case '\n': continue;
            case '\\': {
                TToken token = ReadControl();
                if (token.Kind != TTokenKind::End) return token;
                continue;  // a dropped escape: read on
            }
            default: return Token(TTokenKind::TextByte, c);
        }
    }
    return {};
}

// After a backslash. Returns End for an escape that is dropped (a truncated \').
TToken TRtfLexer::ReadControl() {
    if (AtEnd()) return {};
    const unsigned char c = Peek();
    // The letter is not consumed yet, because ReadControlWord takes the word's start from
    // Position_.
    if (IsLetter(c)) return ReadControlWord();
    ++Position_;
    if (c != '\'') return Token(TTokenKind::ControlSymbol, c);

    const std::size_t available = std::min<std::size_t>(2, Input_.size() - Position_);
    const char* first = Input_.data() + Position_;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(first, first + available, value, 16);
    const std::size_t used = static_cast<std::size_t>(end - first);
    // Only the hex digits found are skipped: in \'4g the 4 is dropped with the escape and g
    // follows as text.
    Position_ += used;
    if (error != std::errc() || used != 2) return {};
    return Token(TTokenKind::HexByte, static_cast<std::uint8_t>(value));
}

TToken TRtfLexer::ReadControlWord() {
    const std::size_t wordStart = Position_;
    while (!AtEnd() && IsLetter(Peek())) ++Position_;
    TToken token = Token(TTokenKind::ControlWord);
    token.Word = Input_.substr(wordStart, Position_ - wordStart);

    // A minus belongs to the parameter only when a digit follows; otherwise it is left to be read
    // as text.
    const bool negative = !AtEnd() && Peek() == '-' && Position_ + 1 < Input_.size() &&
                          IsDigit(static_cast<unsigned char>(Input_[Position_ + 1]));
    if (negative) ++Position_;
    const std::size_t digitsStart = Position_;
    while (!AtEnd() && IsDigit(Peek())) ++Position_;
    if (Position_ > digitsStart) {
        long long value = MaxParameter;
        const char* first = Input_.data() + digitsStart;
        std::from_chars(first, Input_.data() + Position_, value);  // out of range keeps the cap
        value = std::min<long long>(value, MaxParameter);
        token.HasParameter = true;
        token.Parameter = static_cast<int>(negative ? -value : value);
    }
    // One space after the word is its delimiter and is swallowed; a second one is text.
    if (!AtEnd() && Peek() == ' ') ++Position_;

    // The payload is skipped unread, so braces or backslashes in it make no tokens. After \bin3
    // and its space, the next three bytes go, or fewer if the input ends sooner.
    if (token.Word == "bin" && token.HasParameter && token.Parameter > 0) {
        const std::size_t length =
            std::min<std::size_t>(static_cast<std::size_t>(token.Parameter), Input_.size() - Position_);
        Position_ += length;
        return Token(TTokenKind::BinaryData);
    }
    return token;
}

}  // namespace lintaro::rtf
