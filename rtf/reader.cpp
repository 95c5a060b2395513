#include "rtf/reader.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rtf/codepage.h"
#include "rtf/lexer.h"

namespace lintaro::rtf {
namespace {

constexpr int DefaultSizeHalfPoints = 24;
constexpr int MaxSizeHalfPoints = 3276;  // 1638 pt, the largest size word processors offer
constexpr char32_t Replacement = U'\uFFFD';
constexpr char32_t LineBreak = U'\u2028';
// No face has a longer name; the bound keeps every shared font entry small.
constexpr std::size_t MaxFontNameBytes = 256;

// Where the text of the current group goes.
enum class TDestination : std::uint8_t { Text, FontTable, FontName, ColorTable, Skip };

// What a control word does; one entry per word in the table below.
enum class TAction {
    Bold, Italic, Underline, UnderlineNone, Font, FontSize, Color, Plain,
    ParagraphDefaults, AlignLeft, AlignCenter, AlignRight, AlignJustify,
    Paragraph, Character, Unicode, UnicodeSkip, DefaultFont, AnsiCodePage,
    FontTable, ColorTable, FontName, FontCharset, Red, Green, Blue, SkipGroup,
};

struct TWordEntry {
    TAction Action;
    char32_t Character = 0;  // for TAction::Character
};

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
        {"deff", {TAction::DefaultFont}}, {"ansicpg", {TAction::AnsiCodePage}},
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

// The formatting state that a group saves and restores, kept small since a
// document may nest as deep as it is long.
struct TGroupState {
    int Font = -1;  // negative: the document's default font
    int Color = 0;
    int UnicodeSkip = 1;
    std::int16_t SizeHalfPoints = DefaultSizeHalfPoints;
    TDestination Destination = TDestination::Text;
    bool Bold = false, Italic = false, Underline = false;
    TAlignment Alignment = TAlignment::Left;
    bool operator==(const TGroupState&) const = default;

    void ResetCharacterFormat() {
        Font = -1;
        SizeHalfPoints = DefaultSizeHalfPoints;
        Bold = Italic = Underline = false;
        Color = 0;
    }
};

// A font as its table entry is being read. Shared is the entry that runs
// point to; it is made again only after the entry has changed.
struct TFontEntry {
    std::string Name, UnderlyingName;
    std::optional<int> Charset;  // none: the document's code page
    bool NameDone = false, UnderlyingNameDone = false;
    TFontRef Shared;
};

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int ParameterOr(const TToken& token, int fallback) {
    return token.HasParameter ? token.Parameter : fallback;
}

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The states of the open groups. Groups opened one inside another with no
// change between them share one entry, so a run of braces costs one entry
// and every other entry stands for a brace and a control word, three bytes
// of input or more: an entry of 24 bytes costs at most 8 bytes for each byte
// of input (7 for {\b{\b0 over and over), and nesting costs no call depth.
class TGroupStack {
public:
    void Open(const TGroupState& state) {
        if (!Entries_.empty() && Entries_.back().Groups < MaxGroups && Entries_.back().State == state) {
            ++Entries_.back().Groups;
        } else {
            Entries_.push_back({state, 1});
        }
    }
    // The state the innermost open group started in; none when no group is open.
    std::optional<TGroupState> Close() {
        if (Entries_.empty()) return std::nullopt;
        const TGroupState state = Entries_.back().State;
        if (--Entries_.back().Groups == 0) Entries_.pop_back();
        return state;
    }

private:
    static constexpr std::uint32_t MaxGroups = UINT32_MAX;
    struct TEntry {
        TGroupState State;
        std::uint32_t Groups;  // how many open groups started in State
    };
    std::deque<TEntry> Entries_;  // no spare capacity to double into
};

// Reads one document token by token.
class TReader {
public:
    explicit TReader(std::string_view rtf) : Lexer_(rtf) {}

    TDocument Read() {
        for (TToken token = Lexer_.Next(); token.Kind != TTokenKind::End; token = Lexer_.Next()) {
            Dispatch(token);
        }
        if (!Runs_.empty()) {
            const TFormat mark = Runs_.back().Format;
            FinishParagraph(LastTextAlignment_, mark);
        }
        return std::move(Document_);
    }

private:
    void Dispatch(const TToken& token) {
        if (token.Kind == TTokenKind::GroupOpen) {
            PendingSkip_ = 0;
            Stack_.Open(State_);
            return;
        }
        if (token.Kind == TTokenKind::GroupClose) {
            PendingSkip_ = 0;
            IgnorableNext_ = false;
            if (const auto outer = Stack_.Close()) State_ = *outer;  // a surplus closing brace is ignored
            return;
        }
        if (PendingSkip_ > 0) {  // the fallback text of a \u
            --PendingSkip_;
            return;
        }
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

    // An escaped \\, { or } is a text byte like any other: in a Symbol font, \\ is that font's 0x5C.
    void Symbol(std::uint8_t symbol) {
        switch (symbol) {
            case '\\':
            case '{':
            case '}': Byte(symbol); break;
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
        if (ignorable && !(fontName && State_.Destination == TDestination::FontTable)) {
            State_.Destination = TDestination::Skip;
            return;
        }
        if (found == table.end()) return;
        const TWordEntry& entry = found->second;
        if (State_.Destination == TDestination::FontTable || State_.Destination == TDestination::FontName) {
            FontTableWord(entry, token);
        } else if (State_.Destination == TDestination::ColorTable) {
            ColorTableWord(entry.Action, token);
        } else if (State_.Destination == TDestination::Text) {
            TextWord(entry, token);
        }
    }

    // Names take characters as text does; only the table itself defines fonts.
    void FontTableWord(const TWordEntry& entry, const TToken& token) {
        if (entry.Action == TAction::Unicode) return Unicode(token);
        if (entry.Action == TAction::Character) return Character(entry.Character);
        if (State_.Destination != TDestination::FontTable) return;
        switch (entry.Action) {
            case TAction::Font: FontBeingDefined_ = &Fonts_[ParameterOr(token, 0)]; break;
            case TAction::FontCharset:
                if (FontBeingDefined_) {
                    FontBeingDefined_->Charset = ParameterOr(token, 0);
                    FontBeingDefined_->Shared.reset();
                }
                break;
            case TAction::FontName: State_.Destination = TDestination::FontName; break;
            default: break;
        }
    }

    void ColorTableWord(TAction action, const TToken& token) {
        const auto component = static_cast<std::uint8_t>(std::clamp(ParameterOr(token, 0), 0, 255));
        switch (action) {
            case TAction::Red: ColorBeingDefined().Red = component; break;
            case TAction::Green: ColorBeingDefined().Green = component; break;
            case TAction::Blue: ColorBeingDefined().Blue = component; break;
            default: break;
        }
    }

    // The entry being read; it exists once it has a component.
    TRgb& ColorBeingDefined() {
        if (!ColorBeingDefined_) ColorBeingDefined_.emplace();
        return *ColorBeingDefined_;
    }

    void TextWord(const TWordEntry& entry, const TToken& token) {
        const bool on = ParameterOr(token, 1) != 0;
        switch (entry.Action) {
            case TAction::Bold: State_.Bold = on; break;
            case TAction::Italic: State_.Italic = on; break;
            case TAction::Underline: State_.Underline = on; break;
            case TAction::UnderlineNone: State_.Underline = false; break;
            case TAction::Font: State_.Font = ParameterOr(token, 0); break;
            case TAction::FontSize: {
                const int size = ParameterOr(token, DefaultSizeHalfPoints);
                State_.SizeHalfPoints = std::int16_t(size > 0 ? std::min(size, MaxSizeHalfPoints) : DefaultSizeHalfPoints);
                break;
            }
            case TAction::Color: State_.Color = ParameterOr(token, 0); break;
            case TAction::Plain: State_.ResetCharacterFormat(); break;
            case TAction::ParagraphDefaults: State_.Alignment = TAlignment::Left; break;
            case TAction::AlignLeft: State_.Alignment = TAlignment::Left; break;
            case TAction::AlignCenter: State_.Alignment = TAlignment::Center; break;
            case TAction::AlignRight: State_.Alignment = TAlignment::Right; break;
            case TAction::AlignJustify: State_.Alignment = TAlignment::Justify; break;
            case TAction::Paragraph: Paragraph(); break;
            case TAction::Character: Character(entry.Character); break;
            case TAction::Unicode: Unicode(token); break;
            case TAction::UnicodeSkip: State_.UnicodeSkip = std::max(0, ParameterOr(token, 1)); break;
            case TAction::DefaultFont: DefaultFont_ = ParameterOr(token, 0); break;
            case TAction::AnsiCodePage: DocumentCharset_ = CharsetOfCodePage(ParameterOr(token, 0)); break;
            case TAction::FontTable:
                State_.Destination = TDestination::FontTable;
                FontBeingDefined_ = nullptr;
                break;
            case TAction::ColorTable:
                State_.Destination = TDestination::ColorTable;
                ColorBeingDefined_.reset();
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
        if (const char32_t high = std::exchange(HighSurrogate_, 0); high != 0) {
            if (IsLowSurrogate(c)) {
                c = 0x10000 + ((high - 0xD800) << 10) + (c - 0xDC00);
            } else {
                Character(Replacement);
            }
        }
        if (IsHighSurrogate(c)) {
            HighSurrogate_ = c;  // waits for its low half in the next \u
            return;
        }
        // Symbol-font characters written in the private-use area U+F020..U+F0FF.
        if (ByteCharset() == SymbolCharset && c >= 0xF020 && c <= 0xF0FF) {
            c = DecodeByte(SymbolCharset, static_cast<std::uint8_t>(c - 0xF000));
        }
        Character(c);
    }

    void Byte(std::uint8_t byte) { Character(DecodeByte(ByteCharset(), byte)); }

    // The charset that 8-bit text in the current destination is written in.
    int ByteCharset() {
        if (State_.Destination == TDestination::Text) {
            const TFontEntry* font = FindFont(CurrentFontNumber());
            return font != nullptr ? CharsetOf(*font) : DocumentCharset_;
        }
        // A font's own name is never written in the Symbol encoding.
        const int charset = FontBeingDefined_ ? CharsetOf(*FontBeingDefined_) : DocumentCharset_;
        return charset == SymbolCharset ? WesternCharset : charset;
    }

    int CharsetOf(const TFontEntry& font) const { return font.Charset.value_or(DocumentCharset_); }

    void Character(char32_t c) {
        if (std::exchange(HighSurrogate_, 0) != 0) Character(Replacement);
        if (c < 0x20 && c != U'\t') return;  // control characters carry no text, however written
        switch (State_.Destination) {
            case TDestination::Text: AppendText(c); break;
            case TDestination::FontTable:
            case TDestination::FontName: AppendFontName(c); break;
            case TDestination::ColorTable:
                if (c == U';') Colors_.push_back(std::exchange(ColorBeingDefined_, std::nullopt));
                break;
            case TDestination::Skip: break;
        }
    }

    void AppendFontName(char32_t c) {
        TFontEntry* font = FontBeingDefined_;
        if (font == nullptr) return;
        const bool underlying = State_.Destination == TDestination::FontName;
        bool& done = underlying ? font->UnderlyingNameDone : font->NameDone;
        std::string& name = underlying ? font->UnderlyingName : font->Name;
        if (done) return;
        if (c == U';') {
            done = true;
        } else if (name.size() < MaxFontNameBytes) {
            AppendUtf8(name, c);
            font->Shared.reset();
        }
    }

    void AppendText(char32_t c) {
        std::string utf8;
        AppendUtf8(utf8, c);
        rtf::AppendText(Runs_, utf8, CurrentFormat());
        LastTextAlignment_ = State_.Alignment;
    }

    void Paragraph() {
        if (State_.Destination != TDestination::Text) return;
        FinishParagraph(State_.Alignment, CurrentFormat());
    }

    void FinishParagraph(TAlignment alignment, const TFormat& mark) {
        Document_.Paragraphs.push_back({alignment, std::move(Runs_), mark});
        Runs_.clear();
    }

    // Text looks its font up once a character, so the last answer is kept
    // until the number asked for changes or the table gains an entry.
    TFontEntry* FindFont(int number) {
        if (number != FoundFontNumber_ || Fonts_.size() != FontsWhenFound_) {
            const auto found = Fonts_.find(number);
            FoundFont_ = found == Fonts_.end() ? nullptr : &found->second;
            FoundFontNumber_ = number;
            FontsWhenFound_ = Fonts_.size();
        }
        return FoundFont_;
    }

    int CurrentFontNumber() const { return State_.Font < 0 ? DefaultFont_ : State_.Font; }

    // The font entry that runs in this font share; none when the table has no such font.
    TFontRef CurrentFont() {
        TFontEntry* font = FindFont(CurrentFontNumber());
        if (font == nullptr) return nullptr;
        const int charset = CharsetOf(*font);
        if (!font->Shared || font->Shared->Charset != charset) {
            font->Shared = MakeFont({Trimmed(font->Name), charset, Trimmed(font->UnderlyingName)});
        }
        return font->Shared;
    }

    // The character format of the text state, resolved against the tables.
    TFormat CurrentFormat() {
        TFormat format{.Font = CurrentFont(),
                       .SizeHalfPoints = State_.SizeHalfPoints,
                       .Bold = State_.Bold,
                       .Italic = State_.Italic,
                       .Underline = State_.Underline};
        if (State_.Color >= 0 && static_cast<std::size_t>(State_.Color) < Colors_.size()) {
            format.Color = Colors_[static_cast<std::size_t>(State_.Color)];
        }
        return format;
    }

    TRtfLexer Lexer_;
    TGroupState State_;
    TGroupStack Stack_;
    bool IgnorableNext_ = false;
    int PendingSkip_ = 0;
    char32_t HighSurrogate_ = 0;

    std::map<int, TFontEntry> Fonts_;  // entries are never removed, so pointers to them stay valid
    TFontEntry* FoundFont_ = nullptr;
    int FoundFontNumber_ = 0;
    std::size_t FontsWhenFound_ = std::size_t(-1);
    int DefaultFont_ = 0;
    int DocumentCharset_ = WesternCharset;
    TFontEntry* FontBeingDefined_ = nullptr;
    std::vector<std::optional<TRgb>> Colors_;
    std::optional<TRgb> ColorBeingDefined_;  // none: the entry names no component, the automatic colour

    std::vector<TRun> Runs_;
    TAlignment LastTextAlignment_ = TAlignment::Left;
    TDocument Document_;
};

}  // namespace

TDocument ReadRtf(std::string_view rtf) { return TReader(rtf).Read(); }

}  // namespace lintaro::rtf
