/*
 * Turns RTF bytes into paragraphs of formatted UTF-8 runs. TReader takes tokens from the lexer and
 * routes each by the destination in State_, which an opening brace saves and a closing brace
 * restores. Characters end up in the current runs, a font name or the colour table, and a
 * paragraph mark turns the collected runs into a paragraph. Formats are resolved against the font
 * and colour tables as characters arrive, so the tables must precede the text that uses them.
 */
#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/codepage.h"
#include "platform/rtf/rtf_document.h"
#include "platform/rtf/rtf_lexer.h"

namespace lintaro::rtf {
namespace {

constexpr int DefaultSizeHalfPoints = 24;
constexpr int MaxSizeHalfPoints = 3276;  // 1638 pt, the largest size word processors offer
// Stands in for code points out of range and for a high surrogate without its low half.
constexpr char32_t Replacement = U'\uFFFD';
constexpr char32_t LineBreak = U'\u2028';
constexpr int SymbolCharset = 2;

// Where the text of the current group goes.
enum class TDestination { Text, FontTable, FontName, ColorTable, Skip };

// What a control word does; one entry per word in the table below.
enum class TAction {
    Bold, Italic, Underline, UnderlineNone, Font, FontSize, Color, Plain,
    ParagraphDefaults, AlignLeft, AlignCenter, AlignRight, AlignJustify,
    Paragraph, Character, Unicode, UnicodeSkip, DefaultFont,
    FontTable, ColorTable, FontName, FontCharset, Red, Green, Blue, SkipGroup,
};

struct TWordEntry {
    TAction Action;
    char32_t Character = 0;  // for TAction::Character
};

// Built once, on the first call. The string_view keys point at string literals, which live as long
// as the program; a key made from a temporary string would dangle.
const std::unordered_map<std::string_view, TWordEntry>& WordTable() {
    static const std::unordered_map<std::string_view, TWordEntry> table = {
        {"b", {TAction::Bold}}, {"i", {TAction::Italic}},
        {"ul", {TAction::Underline}}, {"uld", {TAction::Underline}},
        {"uldash", {TAction::Underline}}, {"uldb", {TAction::Underline}},
        {"ulth", {TAction::Underline}}, {"ulw", {TAction::Underline}},
        {"ulwave", {TAction::Underline}}, {"ulnone", {TAction::UnderlineNone}},
        {"f", {TAction::Font}}, {"fs", {TAction::FontSize}}, {"cf", {TAction::Color}},
        {"plain", {TAction::Plain}}, {"pard", {TAction::ParagraphDefaults}},
        {"ql", {TAction::AlignLeft}}, {"qc", {TAction::AlignCenter}},
        {"qr", {TAction::AlignRight}}, {"qj", {TAction::AlignJustify}},
        {"par", {TAction::Paragraph}},
        {"line", {TAction::Character, LineBreak}}, {"tab", {TAction::Character, U'\t'}},
        {"emdash", {TAction::Character, U'\u2014'}}, {"endash", {TAction::Character, U'\u2013'}},
        {"lquote", {TAction::Character, U'\u2018'}}, {"rquote", {TAction::Character, U'\u2019'}},
        {"ldblquote", {TAction::Character, U'\u201C'}},
        {"rdblquote", {TAction::Character, U'\u201D'}},
        {"bullet", {TAction::Character, U'\u2022'}},
        {"u", {TAction::Unicode}}, {"uc", {TAction::UnicodeSkip}},
        {"deff", {TAction::DefaultFont}},
        {"fonttbl", {TAction::FontTable}}, {"colortbl", {TAction::ColorTable}},
        {"fname", {TAction::FontName}}, {"fcharset", {TAction::FontCharset}},
        {"red", {TAction::Red}}, {"green", {TAction::Green}}, {"blue", {TAction::Blue}},
        // Destinations whose content is never shown.
        {"stylesheet", {TAction::SkipGroup}}, {"info", {TAction::SkipGroup}},
        {"pict", {TAction::SkipGroup}}, {"object", {TAction::SkipGroup}},
        {"header", {TAction::SkipGroup}}, {"headerl", {TAction::SkipGroup}},
        {"headerr", {TAction::SkipGroup}}, {"headerf", {TAction::SkipGroup}},
        {"footer", {TAction::SkipGroup}}, {"footerl", {TAction::SkipGroup}},
        {"footerr", {TAction::SkipGroup}}, {"footerf", {TAction::SkipGroup}},
        {"footnote", {TAction::SkipGroup}}, {"annotation", {TAction::SkipGroup}},
        {"fldinst", {TAction::SkipGroup}}, {"filetbl", {TAction::SkipGroup}},
        {"revtbl", {TAction::SkipGroup}}, {"listtable", {TAction::SkipGroup}},
        {"listoverridetable", {TAction::SkipGroup}}, {"xe", {TAction::SkipGroup}},
        {"tc", {TAction::SkipGroup}},
    };
    return table;
}

// The formatting state that a group saves and restores.
struct TGroupState {
    TDestination Destination = TDestination::Text;
    int Font = -1;  // negative: the document's default font
    int SizeHalfPoints = DefaultSizeHalfPoints;
    bool Bold = false, Italic = false, Underline = false;
    int Color = 0;
    int UnicodeSkip = 1;
    TParagraphAlignment Alignment = TParagraphAlignment::Left;

    // Leaves Destination, UnicodeSkip and Alignment alone, since \plain resets character
    // formatting only.
    void ResetCharacterFormat() {
        Font = -1;
        SizeHalfPoints = DefaultSizeHalfPoints;
        Bold = Italic = Underline = false;
        Color = 0;
    }
};

// A font table entry as it is filled. Each name is complete at its semicolon, and its flag then
// keeps later text in the table from being added to it.
struct TFontEntry {
    std::string Name, UnderlyingName;
    int Charset = 0;
    bool NameDone = false, UnderlyingNameDone = false;
};

// Text stays in UTF-32 while characters are appended and is encoded once, when the paragraph is
// finished.
struct TRunUnderConstruction {
    std::u32string Text;
    TCharFormat Format;
};

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    // A blank text must return here, because the substr below needs a valid start.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int ParameterOr(const TToken& token, int fallback) {
    return token.HasParameter ? token.Parameter : fallback;
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Reads one document token by token. Groups live on an explicit stack, so
// nesting depth costs memory in proportion to the input and no call depth.
class TReader {
public:
    explicit TReader(std::string_view rtf) : Lexer_(rtf) {}

    // Works once per reader, as the document is moved out at the end.
    TDocument Read() {
        for (TToken token = Lexer_.Next(); token.Kind != TTokenKind::End; token = Lexer_.Next()) {
            Dispatch(token);
        }
        if (!Runs_.empty()) {
            // Text after the last \par has no mark of its own. State_ cannot supply the alignment,
            // since closing braces have restored it by now: in {\qc Hi} it is back to Left, while
            // LastTextAlignment_ still says Center.
            const TCharFormat mark = Runs_.back().Format;
            FinishParagraph(LastTextAlignment_, mark);
        }
        return std::move(Document_);
    }

private:
    void Dispatch(const TToken& token) {
        if (token.Kind == TTokenKind::GroupOpen) {
            // A brace ends the fallback early, so a short fallback never swallows text beyond its
            // group.
            PendingSkip_ = 0;
            Stack_.push_back(State_);
            return;
        }
        if (token.Kind == TTokenKind::GroupClose) {
            PendingSkip_ = 0;
            IgnorableNext_ = false;
            if (!Stack_.empty()) {  // a surplus closing brace is ignored
                // Besides the formatting this restores the destination, which is how a skipped
                // group or a table ends.
                State_ = Stack_.back();
                Stack_.pop_back();
            }
            return;
        }
        if (PendingSkip_ > 0) {  // the fallback text of a \u
            --PendingSkip_;
            return;
        }
        // Cleared on reading, so \* affects only the token that follows it.
        const bool ignorable = std::exchange(IgnorableNext_, false);
        if (State_.Destination == TDestination::Skip) return;
        switch (token.Kind) {
            case TTokenKind::TextByte:
            case TTokenKind::HexByte: Byte(token.Byte); break;
            case TTokenKind::ControlSymbol: Symbol(token.Byte); break;
            case TTokenKind::ControlWord: Word(token, ignorable); break;
            default: break;
        }
    }

    // An escaped brace or backslash is plain text, and a backslash before a line end acts as \par.
    // The \* only sets a flag, which Dispatch hands to the next control word.
    void Symbol(std::uint8_t symbol) {
        switch (symbol) {
            case '\\':
            case '{':
            case '}': Character(symbol); break;
            case '~': Character(U'\u00A0'); break;
            case '_': Character(U'\u2011'); break;
            case '*': IgnorableNext_ = true; break;
            case '\r':
            case '\n': Paragraph(); break;
            default: break;  // \- (optional hyphen) and the rest show nothing
        }
    }

    void Word(const TToken& token, bool ignorable) {
        const auto& table = WordTable();
        const auto found = table.find(token.Word);
        const bool fontName = found != table.end() && found->second.Action == TAction::FontName;
        // \* marks a group that a reader may skip. Only \fname inside the font table is honoured;
        // any other word after \*, even one in the table, skips the rest of the group.
        if (ignorable && !(fontName && State_.Destination == TDestination::FontTable)) {
            State_.Destination = TDestination::Skip;
            return;
        }
        if (found == table.end()) return;
        const TWordEntry& entry = found->second;
        // Each destination understands its own words. Inside a \fname group no branch applies, so
        // control words there have no effect on the name.
        if (State_.Destination == TDestination::FontTable) {
            FontTableWord(entry.Action, token);
        } else if (State_.Destination == TDestination::ColorTable) {
            ColorTableWord(entry.Action, token);
        } else if (State_.Destination == TDestination::Text) {
            TextWord(entry, token);
        }
    }

    void FontTableWord(TAction action, const TToken& token) {
        switch (action) {
            case TAction::Font:
                FontBeingDefined_ = ParameterOr(token, 0);
                // Creates the entry if it is new, so that the charset and the name that follow
                // have a place to go. In {\f0\fcharset204 Arial;} entry 0 gets charset 204, then
                // the name.
                Fonts_[FontBeingDefined_];
                ++TableVersion_;
                break;
            case TAction::FontCharset:
                // The charset has to come before the name, whose bytes are decoded by it as they
                // arrive.
                if (TFontEntry* font = FindFont(FontBeingDefined_)) font->Charset = ParameterOr(token, 0);
                ++TableVersion_;
                break;
            case TAction::FontName: State_.Destination = TDestination::FontName; break;
            case TAction::Unicode: Unicode(token); break;
            default: break;
        }
    }

    void ColorTableWord(TAction action, const TToken& token) {
        // Clamped before the cast, which would otherwise wrap: 300 becomes 255 and not 44.
        const auto component = static_cast<std::uint8_t>(std::clamp(ParameterOr(token, 0), 0, 255));
        switch (action) {
            case TAction::Red: ColorBeingDefined_.Red = component; break;
            case TAction::Green: ColorBeingDefined_.Green = component; break;
            case TAction::Blue: ColorBeingDefined_.Blue = component; break;
            // Returns before the flag is set, so that an unrelated word does not turn an automatic
            // colour into black.
            default: return;
        }
        ColorComponentSeen_ = true;
    }

    void TextWord(const TWordEntry& entry, const TToken& token) {
        // A switch word without a parameter means on: \b and \b1 start bold, \b0 ends it.
        const bool on = ParameterOr(token, 1) != 0;
        switch (entry.Action) {
            case TAction::Bold: State_.Bold = on; break;
            case TAction::Italic: State_.Italic = on; break;
            case TAction::Underline: State_.Underline = on; break;
            case TAction::UnderlineNone: State_.Underline = false; break;
            // Only the number is kept; CurrentFormat looks it up when text needs it.
            case TAction::Font: State_.Font = ParameterOr(token, 0); break;
            case TAction::FontSize: {
                const int size = ParameterOr(token, DefaultSizeHalfPoints);
                // Zero and negative sizes fall back to the default, and large ones are capped:
                // \fs9999 gives 3276.
                State_.SizeHalfPoints = size > 0 ? std::min(size, MaxSizeHalfPoints) : DefaultSizeHalfPoints;
                break;
            }
            case TAction::Color: State_.Color = ParameterOr(token, 0); break;
            case TAction::Plain: State_.ResetCharacterFormat(); break;
            // \pard resets the paragraph's alignment and leaves the character format, which is
            // \plain's to reset.
            case TAction::ParagraphDefaults: State_.Alignment = TParagraphAlignment::Left; break;
            case TAction::AlignLeft: State_.Alignment = TParagraphAlignment::Left; break;
            case TAction::AlignCenter: State_.Alignment = TParagraphAlignment::Center; break;
            case TAction::AlignRight: State_.Alignment = TParagraphAlignment::Right; break;
            case TAction::AlignJustify: State_.Alignment = TParagraphAlignment::Justify; break;
            case TAction::Paragraph: Paragraph(); break;
            case TAction::Character: Character(entry.Character); break;
            case TAction::Unicode: Unicode(token); break;
            case TAction::UnicodeSkip: State_.UnicodeSkip = std::max(0, ParameterOr(token, 1)); break;
            case TAction::DefaultFont:
                DefaultFont_ = ParameterOr(token, 0);
                // Text with no font of its own resolves through DefaultFont_, so the cached format
                // is out of date.
                ++TableVersion_;
                break;
            case TAction::FontTable:
                State_.Destination = TDestination::FontTable;
                // Until an \f names an entry, names and charsets in the table find no font and are
                // dropped.
                FontBeingDefined_ = -1;
                break;
            case TAction::ColorTable:
                State_.Destination = TDestination::ColorTable;
                ColorBeingDefined_ = {};
                ColorComponentSeen_ = false;
                break;
            case TAction::SkipGroup: State_.Destination = TDestination::Skip; break;
            default: break;
        }
    }

    void Unicode(const TToken& token) {
        PendingSkip_ = State_.UnicodeSkip;
        int value = ParameterOr(token, 0);
        if (value < 0 && value >= -32768) value += 65536;  // written as a signed 16-bit number
        char32_t c = value >= 0 && value <= 0x10FFFF ? char32_t(value) : Replacement;
        // Taken and cleared at once, so that the calls to Character below do not add a second
        // replacement.
        if (const char32_t high = std::exchange(HighSurrogate_, 0); high != 0) {
            if (IsLowSurrogate(c)) {
                c = 0x10000 + ((high - 0xD800) << 10) + (c - 0xDC00);
            } else {
                // The high half stood alone: it shows as a replacement character, and the present
                // character still follows.
                Character(Replacement);
            }
        }
        if (IsHighSurrogate(c)) {
            HighSurrogate_ = c;  // waits for its low half in the next \u
            return;
        }
        // Symbol-font characters written in the private-use area U+F020..U+F0FF.
        if (ByteCharset() == SymbolCharset && c >= 0xF020 && c <= 0xF0FF) {
            // The low byte is the character's code in the font, so U+F0B7 is decoded as the Symbol
            // byte 0xB7.
            c = DecodeByte(SymbolCharset, static_cast<std::uint8_t>(c - 0xF000));
        }
        Character(c);
    }

    void Byte(std::uint8_t byte) {
        if (byte < 0x20 && byte != '\t') return;  // control characters carry no text
        // Decoded at once by the charset in force, so the same byte can give different letters
        // under different fonts.
        Character(DecodeByte(ByteCharset(), byte));
    }

    // The charset that 8-bit text in the current destination is written in.
    int ByteCharset() {
        if (State_.Destination == TDestination::Text) return CurrentFormat().Charset;
        // A font's own name is never written in the Symbol encoding.
        const TFontEntry* font = FindFont(FontBeingDefined_);
        // A missing font and a Symbol font both fall back to charset 0, so a Symbol font's name
        // stays readable.
        return font != nullptr && font->Charset != SymbolCharset ? font->Charset : 0;
    }

    void Character(char32_t c) {
        // Ordinary text arrived while a high surrogate waited for its other half. The flag is
        // cleared before the call, so the recursion goes one level deep.
        if (std::exchange(HighSurrogate_, 0) != 0) Character(Replacement);
        switch (State_.Destination) {
            case TDestination::Text: AppendText(c); break;
            case TDestination::FontTable:
            case TDestination::FontName: AppendFontName(c); break;
            case TDestination::ColorTable:
                // Each semicolon closes one entry, and one without components is automatic.
                // {\colortbl;\red255\green0\blue0;} therefore makes entry 0 automatic and entry 1
                // red, so \cf1 is red.
                if (c == U';') {
                    Colors_.push_back(ColorComponentSeen_ ? std::optional(ColorBeingDefined_) : std::nullopt);
                    ColorBeingDefined_ = {};
                    ColorComponentSeen_ = false;
                    ++TableVersion_;
                }
                break;
            case TDestination::Skip: break;
        }
    }

    void AppendFontName(char32_t c) {
        TFontEntry* font = FindFont(FontBeingDefined_);
        if (font == nullptr) return;
        // The two names fill independently, so a {\*\fname ...} group in the middle of an entry
        // does not disturb the font's own name.
        const bool underlying = State_.Destination == TDestination::FontName;
        bool& done = underlying ? font->UnderlyingNameDone : font->NameDone;
        if (done) return;
        if (c == U';') {
            done = true;
        } else {
            (underlying ? font->UnderlyingName : font->Name) += EncodeUtf8(std::u32string_view(&c, 1));
        }
        // A name may still grow after a format was resolved from it, so the cached format must be
        // computed again.
        ++TableVersion_;
    }

    void AppendText(char32_t c) {
        // Must come before the test below, because this call sets FormatMayDiffer_ when it
        // resolves a new format.
        const TCharFormat& format = CurrentFormat();
        // The flag spares a full comparison, strings included, for each character. When it is set,
        // the formats themselves are compared: two font numbers that resolve to the same format
        // continue the run, which keeps adjacent runs different.
        if (Runs_.empty() || (std::exchange(FormatMayDiffer_, false) && !(Runs_.back().Format == format))) {
            Runs_.push_back({{}, format});
        }
        Runs_.back().Text.push_back(c);
        // Kept for Read, which finishes trailing text after the groups have closed.
        LastTextAlignment_ = State_.Alignment;
    }

    void Paragraph() {
        // A backslash before a line end reaches this from any destination that is not skipped, and
        // in a table it must not end a paragraph.
        if (State_.Destination != TDestination::Text) return;
        // With no runs collected this still adds a paragraph, so blank lines survive, with the
        // mark's format to give their height.
        FinishParagraph(State_.Alignment, CurrentFormat());
    }

    void FinishParagraph(TParagraphAlignment alignment, const TCharFormat& mark) {
        TParagraph& paragraph = Document_.Paragraphs.emplace_back();
        paragraph.Alignment = alignment;
        paragraph.MarkFormat = mark;
        for (const TRunUnderConstruction& run : Runs_) {
            paragraph.Runs.push_back({EncodeUtf8(run.Text), run.Format});
        }
        Runs_.clear();
    }

    // Looks up without creating: operator[] would add an empty font for each unknown number. Map
    // entries stay in place when others are added.
    TFontEntry* FindFont(int number) {
        const auto found = Fonts_.find(number);
        return found == Fonts_.end() ? nullptr : &found->second;
    }

    // The character format of the text state, resolved against the tables;
    // computed again only when the state or a table has changed.
    const TCharFormat& CurrentFormat() {
        // The key holds what the result depends on. TableVersion_ stands for the contents of the
        // tables, so code that changes a font, a colour or DefaultFont_ must raise it, or text
        // keeps an outdated format.
        const TFormatKey key{State_.Font, State_.SizeHalfPoints, State_.Bold, State_.Italic,
                             State_.Underline, State_.Color, TableVersion_};
        if (key == FormatKey_ && FormatKnown_) return Format_;
        FormatKey_ = key;
        FormatKnown_ = true;
        FormatMayDiffer_ = true;
        Format_ = {};
        // An unknown font leaves the names empty and the charset 0.
        if (const TFontEntry* font = FindFont(State_.Font < 0 ? DefaultFont_ : State_.Font)) {
            Format_.FontName = Trimmed(font->Name);
            Format_.UnderlyingName = Trimmed(font->UnderlyingName);
            Format_.Charset = font->Charset;
        }
        Format_.SizeHalfPoints = State_.SizeHalfPoints;
        Format_.Bold = State_.Bold;
        Format_.Italic = State_.Italic;
        Format_.Underline = State_.Underline;
        // An index outside the table, such as \cf7 with two entries, leaves the colour automatic.
        if (State_.Color >= 0 && static_cast<std::size_t>(State_.Color) < Colors_.size()) {
            Format_.Color = Colors_[static_cast<std::size_t>(State_.Color)];
        }
        return Format_;
    }

    struct TFormatKey {
        int Font = 0, Size = 0;
        bool Bold = false, Italic = false, Underline = false;
        int Color = 0;
        unsigned Version = 0;
        bool operator==(const TFormatKey&) const = default;
    };

    TRtfLexer Lexer_;
    TGroupState State_;
    // The states of the enclosing groups, innermost last; State_ itself is not on it.
    std::vector<TGroupState> Stack_;
    bool IgnorableNext_ = false;
    int PendingSkip_ = 0;
    // A high surrogate waiting for its low half, 0 when there is none.
    char32_t HighSurrogate_ = 0;

    std::map<int, TFontEntry> Fonts_;
    int DefaultFont_ = 0;
    // The entry that names and charsets go to. It lies outside the group state, so a nested \fname
    // group fills the same entry.
    int FontBeingDefined_ = -1;
    std::vector<std::optional<TRgb>> Colors_;
    TRgb ColorBeingDefined_;
    // Tells an explicit black, \red0\green0\blue0, from an entry with no components.
    bool ColorComponentSeen_ = false;
    unsigned TableVersion_ = 0;

    TFormatKey FormatKey_;
    bool FormatKnown_ = false;
    // Set when CurrentFormat resolves anew, cleared when AppendText compares.
    bool FormatMayDiffer_ = true;
    TCharFormat Format_;

    // The runs since the last paragraph mark.
    std::vector<TRunUnderConstruction> Runs_;
    TParagraphAlignment LastTextAlignment_ = TParagraphAlignment::Left;
    TDocument Document_;
};

}  // namespace

// A fresh reader for each call, so no fonts, colours or formatting carry over between documents.
TDocument ReadRtf(std::string_view rtf) { return TReader(rtf).Read(); }

}  // namespace lintaro::rtf
