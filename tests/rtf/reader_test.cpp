/*
 * Feeds RTF text to ReadRtf and compares the resulting document, mostly as the strings Describe
 * makes of its paragraphs. Tables of TReadCase cover control words, paragraph marks, broken input
 * and code pages; bodies are set after a shared Header unless a test brings its own tables. Other
 * tests check deep nesting, arbitrary bytes and the sharing of font entries. Describe leaves out
 * paragraph marks, so their format is checked separately through MarkFormat.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rtf/reader.h"
#include "rtf/writer.h"
#include "tests/rtf/document_notation.h"

namespace lintaro::rtf {
namespace {

// A font table and colour table like the ones the program's documents carry.
const std::string Header =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman\fcharset0 Times New Roman;})"
    R"({\f1\froman\fcharset204 Times New Roman Cyr{\*\fname Times New Roman;};})"
    R"({\f2\fnil\fcharset2 Symbol;}{\f3\fswiss\fcharset0 Arial;}})"
    R"({\colortbl;\red0\green0\blue255;\red255\green0\blue128;})";

// Closes the group that Header opens; the test of malformed input appends to Header directly
// instead.
std::string Document(const std::string& body) { return Header + body + "}"; }

struct TReadCase {
    const char* Name;
    std::string Body;  // between the header and the closing brace
    std::vector<std::string> Paragraphs;
};

const TReadCase ControlWordCases[] = {
    {"bold on and off", R"(\b bold\b0  plain\b1 again)",
     {R"(ql <b>"bold" <>" plain" <b>"again")"}},
    {"italic and underline, with ulnone and ul0", R"(\i it\i0 \ul u1\ulnone x\ul u2\ul0 y)",
     {R"(ql <i>"it" <ul>"u1" <>"x" <ul>"u2" <>"y")"}},
    {"font size", R"(\fs22 eleven\fs20 ten)", {R"(ql <fs=22>"eleven" <fs=20>"ten")"}},
    {"colour index, automatic and out of range", R"(\cf1 blue\cf2 pink\cf0 auto\cf9 none)",
     {R"(ql <rgb=0,0,255>"blue" <rgb=255,0,128>"pink" <>"autonone")"}},
    {"plain resets every character property", R"(\f3\fs32\b\i\ul\cf1 x\plain y)",
     {R"(ql <font=Arial fs=32 b i ul rgb=0,0,255>"x" <>"y")"}},
    {"Cyrillic font decodes through Windows-1251 and carries its underlying name",
     R"(\f1\'cf\'f0\'e8\'ec\'e5\'f0:)",
     {R"(ql <font=Times New Roman Cyr/Times New Roman cs=204>"Пример:")"}},
    {"Western font decodes through Windows-1252", R"(\f0\'e0\'80)", {R"(ql <>"à€")"}},
    {"Symbol font: 0xA3 is less-or-equal, digits stay digits", R"(\f2\'a3255.)",
     {R"(ql <font=Symbol cs=2>"≤255.")"}},
    {"Symbol font: escaped characters are bytes of the font too, so \\\\ is 0x5C, therefore", R"(\f2\\\{\})",
     {R"(ql <font=Symbol cs=2>"∴{}")"}},
    {"alignment and pard", R"(\qc c\par\qr r\par\qj j\par\pard l\par\qc\ql l2\par)",
     {R"(qc <>"c")", R"(qr <>"r")", R"(qj <>"j")", R"(ql <>"l")", R"(ql <>"l2")"}},
    {"line, tab, non-breaking blank and escaped characters", R"(a\line b\tab c\~d\\\{\})",
     {"ql <>\"a\u2028b\tc\u00A0d\\{}\""}},
    {"unicode with its fallback skipped", R"(\u1055?\uc2\u1088??\uc0\u1080 x)",
     {R"(ql <>"Приx")"}},
    {"negative unicode and a surrogate pair", R"(\u-3913?\u-10179?\u-8704?)",
     {"ql <>\"\uF0B7\U0001F600\""}},
    {"groups restore the outer format", R"({\b\cf1 inner}outer{\i{\ul deep}mid}end)",
     {R"(ql <b rgb=0,0,255>"inner" <>"outer" <i ul>"deep" <i>"mid" <>"end")"}},
    {"braces with no change between them each close one group", R"({\b{{{\i a}b}c}d}e{{\b{{\i{{x}y}z}w}v}u}t)",
     {R"(ql <b i>"a" <b>"bcd" <>"e" <b i>"xyz" <b>"wv" <>"ut")"}},
    {"ignorable and known destinations are skipped",
     R"({\*\generator Writer;}{\stylesheet{\s0 Normal;}}{\info{\title T}}a{\*\unknown {nested} x}b)"
     R"({\pict\wmetafile8 0102}{\fldinst HYPERLINK}c)",
     {R"(ql <>"abc")"}},
    {"binary data is skipped by its length", "\\bin3 {{\\after", {R"(ql <>"after")"}},
    {"runs with the same resolved format merge", R"(\b a\b0\b b\cf0 c\cf9 d)", {R"(ql <b>"abcd")"}},
    {"unknown control words show nothing", R"(\lang1049\kerning1 a\sl240\slmult1 b\-c)",
     {R"(ql <>"abc")"}},
};

TEST(RtfReader, ControlWords) {
    for (const TReadCase& c : ControlWordCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Describe(ReadRtf(Document(c.Body))), c.Paragraphs);
    }
}

TEST(RtfReader, ParagraphMarksAndTheLastParagraph) {
    // \par ends a paragraph and does not start one: after a final \par nothing is left to show,
    // while three marks in a row after text end its paragraph and add two empty ones.
    const TReadCase cases[] = {
        {"text after the last par is a paragraph", R"(a\par b)", {R"(ql <>"a")", R"(ql <>"b")"}},
        {"a document ending in par has no empty paragraph after it", R"(a\par)", {R"(ql <>"a")"}},
        {"empty paragraphs between marks are kept", R"(a\par\par\par b)",
         {R"(ql <>"a")", "ql", "ql", R"(ql <>"b")"}},
        {"a backslash before a line break is a paragraph mark", "a\\\nb", {R"(ql <>"a")", R"(ql <>"b")"}},
        {"line breaks in the source are not text", "a\r\nb\nc", {R"(ql <>"abc")"}},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Describe(ReadRtf(Document(c.Body))), c.Paragraphs);
    }

    // \pard resets the alignment but leaves character properties alone, so bold, underline and
    // colour reach the second mark, where just font and size are replaced.
    const TDocument marks = ReadRtf(Document(R"(\pard\qc\f1\fs18\b\ul\cf1\par\pard\f3\fs28 x\par)"));
    ASSERT_EQ(marks.Paragraphs.size(), 2u);
    EXPECT_EQ(Describe(marks.Paragraphs[0].MarkFormat), "<font=Times New Roman Cyr/Times New Roman cs=204 fs=18 b ul rgb=0,0,255>");
    EXPECT_EQ(marks.Paragraphs[0].Alignment, TAlignment::Center);
    EXPECT_EQ(Describe(marks.Paragraphs[1].MarkFormat), "<font=Arial fs=28 b ul rgb=0,0,255>");
}

// A document shaped like the main window's introduction: every blank is kept.
TEST(RtfReader, KeepsRunsOfBlanks) {
    // Five spaces follow \cf1: the first ends the control word and four remain as the run of 24
    // half-points. Of the three after \fs28 two remain, and they open the next run. Without \plain
    // the title's bold would go on, since \pard does not clear it.
    const std::string body =
        R"(\pard\qc\f1\fs32\b\ul\cf1 \'d4\'d3\'cd\'ca\'d6\'c8\'c8  \'ce\'c1\'d0\'c0\'c1\'ce\'d2\'ca\'c8\par)"
        R"(\fs18\par\par)"
        R"(\pard\plain\f1\fs24\cf1     \fs28   \'c4\'eb\'ff     x    y \par)";
    const TDocument document = ReadRtf(Document(body));
    ASSERT_EQ(document.Paragraphs.size(), 4u);
    EXPECT_EQ(document.Paragraphs[0].Text(), "ФУНКЦИИ  ОБРАБОТКИ");
    EXPECT_EQ(document.Paragraphs[0].Alignment, TAlignment::Center);
    EXPECT_TRUE(document.Paragraphs[1].Runs.empty());
    EXPECT_EQ(document.Paragraphs[2].MarkFormat.SizeHalfPoints, 18);
    const TParagraph& last = document.Paragraphs[3];
    EXPECT_EQ(last.Alignment, TAlignment::Left);
    ASSERT_EQ(last.Runs.size(), 2u);
    EXPECT_EQ(last.Runs[0].Text, "    ");
    EXPECT_EQ(last.Runs[0].Format.SizeHalfPoints, 24);
    EXPECT_EQ(last.Runs[1].Text, "  Для     x    y ");
    EXPECT_EQ(last.Runs[1].Format.SizeHalfPoints, 28);
    EXPECT_FALSE(last.Runs[1].Format.Bold);
}

TEST(RtfReader, ReadsFontAndColourTablesInEitherForm) {
    // Entries without their own groups, a name written in escapes, a colour
    // table whose first entry is a real colour.
    const TDocument document = ReadRtf(
        R"({\rtf1{\fonttbl\f5\fcharset204 \'c0rial;\f6\fnil Courier New ;}{\colortbl\red1\green2\blue3;;})"
        R"(\f5\cf0 a\f6\cf1 b})");
    EXPECT_EQ(Describe(document),
              (std::vector<std::string>{R"(ql <font=Аrial cs=204 rgb=1,2,3>"a" <font=Courier New>"b")"}));
}

const TReadCase MalformedCases[] = {
    {"unclosed groups", R"({{\b bold)", {R"(ql <b>"bold")"}},
    {"surplus closing braces", R"(}}}a{b)", {R"(ql <>"ab")"}},
    {"truncated hex escape at the end", R"(ab\')", {R"(ql <>"ab")"}},
    {"hex escape with one digit", R"(ab\'4)", {R"(ql <>"ab")"}},
    {"hex escape without digits", R"(\'zz)", {R"(ql <>"zz")"}},
    {"backslash at the end", "a\\", {R"(ql <>"a")"}},
    {"absurd font size is clamped", R"(\fs99999999999 big\fs-5 neg\fs0 zero)",
     {R"(ql <fs=3276>"big" <>"negzero")"}},
    {"absurd unicode values", R"(\uc0\u99999999999 \u-40000 x)", {"ql <>\"\uFFFD\uFFFDx\""}},
    {"unknown font number", R"(\f999999 x)", {R"(ql <font=>"x")"}},
    {"binary length beyond the end", R"(a\bin99999999999 xyz)", {R"(ql <>"a")"}},
    {"lone high surrogate", R"(\u-10179?a)", {"ql <>\"\uFFFDa\""}},
    {"huge unicode skip count", R"(a\uc99999999\u1055 bcd{e})", {R"(ql <>"aПe")"}},
    {"control characters are no text, however written", "\\uc0 a\\u0 b\\u7 c\\u9 d\x01\\'02e",
     {"ql <>\"abc\tde\""}},
};

// Each body ends the input: the document's own group is never closed.
TEST(RtfReader, MalformedInputShowsWhatCouldBeRead) {
    for (const TReadCase& c : MalformedCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Describe(ReadRtf(Header + c.Body)), c.Paragraphs);
    }
}

TEST(RtfReader, UnknownCharsetReadsAsWestern) {
    const TDocument document = ReadRtf(R"({\rtf1{\fonttbl{\f0\fcharset77 Odd;}}\f0\'e0})");
    ASSERT_EQ(document.Paragraphs.size(), 1u);
    EXPECT_EQ(document.Paragraphs[0].Text(), "à");
}

TEST(RtfReader, DeepNestingNeedsNoDeepStack) {
    // Deep enough that a nested call per group could exhaust the stack. There is no font table,
    // hence the empty font= in the results.
    constexpr int Depth = 100'000;
    const std::string rtf = std::string(Depth, '{') + R"(\b deep)" + std::string(Depth, '}') + " shallow";
    EXPECT_EQ(Describe(ReadRtf(rtf)), (std::vector<std::string>{R"(ql <font= b>"deep" <font=>" shallow")"}));

    // Here the format changes at every opening brace, so no group has the same format as its
    // neighbour. The brace after deep returns to the bold group, where odd is read, and 2 * Depth
    // - 1 braces close the rest.
    std::string changing;
    for (int i = 0; i < Depth; ++i) changing += R"({\b{\b0 )";
    changing += "deep}odd" + std::string(2 * Depth - 1, '}') + " shallow";
    EXPECT_EQ(Describe(ReadRtf(changing)), (std::vector<std::string>{R"(ql <font=>"deep" <font= b>"odd" <font=>" shallow")"}));
}

// Each input reads without fault, and what is read writes and reads back the same.
TEST(RtfReader, BinaryGarbageAndFoundRegressions) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
    std::vector<std::string> inputs = {everyByte, Document(everyByte), std::string(1, '\0')};
    // Files in this directory become further inputs, whatever their names; binary mode keeps their
    // bytes unaltered.
    for (const auto& entry : std::filesystem::directory_iterator(LINTARO_RTF_FIXTURES)) {
        std::ifstream file(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    for (const std::string& input : inputs) {
        const TDocument document = ReadRtf(input);
        for (const TParagraph& paragraph : document.Paragraphs) {
            // A single input byte gives at most three bytes of UTF-8, as with U+FFFD or the euro
            // sign from 0x80, so longer text would have come from nowhere.
            EXPECT_LE(paragraph.Text().size(), 3 * input.size());
        }
        EXPECT_EQ(ReadRtf(WriteRtf(document)), document) << input;
    }
}

// "Привет" in Windows-1251 bytes.
const std::string PrivetBytes = R"(\'cf\'f0\'e8\'e2\'e5\'f2)";

TEST(RtfReader, TheDocumentCodePageServesFontsWithoutACharset) {
    // In the last row \ansicpg1251 follows the font table, so a charset cannot be settled for good
    // when the font entry is read. The same byte shows which page was used: 0xCF is П in
    // Windows-1251 and Ï in Windows-1252.
    const TReadCase cases[] = {
        {"a font without a charset takes the document's code page", R"(\ansicpg1251{\fonttbl{\f0 Arial;}}\f0 )" + PrivetBytes,
         {R"(ql <font=Arial cs=204>"Привет")"}},
        {"without a code page it is Western", R"({\fonttbl{\f0 Arial;}}\f0 )" + PrivetBytes,
         {R"(ql <font=Arial>"Ïðèâåò")"}},
        {"an explicit charset wins", R"(\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}}\f0 )" + PrivetBytes,
         {R"(ql <font=Arial>"Ïðèâåò")"}},
        {"text in no font at all", R"(\ansicpg1251 )" + PrivetBytes, {R"(ql <font=>"Привет")"}},
        {"the font's own name", R"(\ansicpg1251{\fonttbl{\f0 \'c0rial;}}\f0 x)", {R"(ql <font=Аrial cs=204>"x")"}},
        {"a code page set after the table still applies", R"({\fonttbl{\f0 Arial;}}\ansicpg1251\f0 )" + PrivetBytes,
         {R"(ql <font=Arial cs=204>"Привет")"}},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Header is not used here, because its font entries have a charset each.
        EXPECT_EQ(Describe(ReadRtf(R"({\rtf1\ansi)" + c.Body + "}")), c.Paragraphs);
    }
}

// A run holds its font by reference: a long name and many runs cost the
// name once, not once a run. The names are cut at a bound no face reaches.
TEST(RtfReader, RunsShareTheirFontEntry) {
    const std::string longName(100'000, 'n');
    std::string body;
    // Bold changes between a and b, which keeps the runs from merging: 1000 rounds give 2000 runs,
    // and c in the other font makes 2001.
    for (int i = 0; i < 1000; ++i) body += R"(\b a\b0 b)";
    const TDocument document = ReadRtf(R"({\rtf1{\fonttbl{\f0 )" + longName + R"(;}{\f1 Arial;}}\f0 )" + body + R"(\f1 c})");
    ASSERT_EQ(document.Paragraphs.size(), 1u);
    const std::vector<TRun>& runs = document.Paragraphs[0].Runs;
    ASSERT_EQ(runs.size(), 2001u);
    for (const TRun& run : runs) {
        if (run.Text == "c") continue;
        // Compares the pointers, as equal names would not show that the entry is shared.
        ASSERT_EQ(run.Format.Font.get(), runs[0].Format.Font.get());
    }
    EXPECT_EQ(runs.back().Format.Font->Name, "Arial");
    EXPECT_LT(runs[0].Format.Font->Name.size(), 1000u);
    EXPECT_EQ(runs[0].Format.Font->Name, std::string(runs[0].Format.Font->Name.size(), 'n'));
}

}  // namespace
}  // namespace lintaro::rtf
