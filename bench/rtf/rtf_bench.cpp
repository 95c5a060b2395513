#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "heap_meter.h"
#include "platform/controls/rtf_label.h"
#include "platform/startup/application.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

namespace {

// A lesson description as a word processor writes one: a centred bold 11 pt
// blue definition in Times New Roman Cyr, then three left-aligned 10 pt
// paragraphs with runs of twenty blanks and four colours.
const std::string Description =
    R"({\rtf1\ansi\ansicpg1251\deff0\deflang1049)"
    R"({\fonttbl{\f0\froman\fcharset0 Times New Roman;})"
    R"({\f1\froman\fcharset204{\*\fname Times New Roman;}Times New Roman Cyr;}})"
    R"({\colortbl;\red0\green0\blue255;\red0\green128\blue192;\red0\green0\blue0;)"
    R"(\red255\green0\blue128;\red64\green0\blue64;})"
    R"(\viewkind4\uc1\pard\qc\cf1\b\f0\fs22 LEN(\f1\'f1\'f2\'f0\'ee\'ea\'e0)\b0 -\'e2\'ee\'e7\'e2\'f0)"
    R"(\'e0\'f9\'e0\'e5\'f2 \'ea\'ee\'eb\'e8\'f7\'e5\'f1\'f2\'e2\'ee \'f1\'e8\'ec\'e2\'ee\'eb\'ee\'e2 )"
    R"(\'e2 \'f1\'f2\'f0\'ee\'ea\'e5.\par)"
    R"(\pard\cf2\fs20\'cf\'f0\'e8\'ec\'e5\'f0:\cf3     \f0 A$="\f1\'cc\'ce\'c9 )"
    R"(\'ca\'ce\'cc\'cf\'dc\'de\'d2\'c5\'d0\f0 "\par)"
    R"(                     B=LEN(A$)\par)"
    R"(                     \f1\'cf\'e5\'f0\'e5\'ec\'e5\'ed\'ed\'e0\'ff\f0  B \f1\'ef\'ee\'eb\'f3\'f7)"
    R"(\'e0\'e5\'f2 \'e7\'ed\'e0\'f7\'e5\'ed\'e8\'e5\cf4  \b  13\cf5  .\par})";

void ReadDescription(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(lintaro::rtf::ReadRtf(Description));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Description.size()));
}
BENCHMARK(ReadDescription);

// Reading and laying out, as a lesson window does once when it is built.
void ReadAndLayOutDescription(benchmark::State& state) {
    lintaro::platform::TRTFLabel label(nullptr, QStringLiteral("RTFLabel1"), {16, 16, 465, 81});
    for (auto _ : state) {
        label.SetRichText(Description);
        benchmark::DoNotOptimize(label.VisibleLines());
    }
}
BENCHMARK(ReadAndLayOutDescription);

// Large documents of about the given size in two shapes. Descriptions: the
// description's paragraphs over and over. Long font name: a font whose name
// fills half the document, then short runs in it that alternate bold and
// regular, where a reader that copies the name into every run needs memory
// and time that grow with the square of the size.
std::string RepeatedDescriptions(std::size_t size) {
    const std::size_t bodyStart = Description.find("\\viewkind4");
    std::string rtf = Description.substr(0, bodyStart);
    const std::string body = Description.substr(bodyStart, Description.size() - 1 - bodyStart);
    while (rtf.size() < size) rtf += body;
    return rtf + "}";
}

std::string LongFontName(std::size_t size) {
    std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 )" + std::string(size / 2, 'n') + R"(;}}\f0 )";
    while (rtf.size() < size) rtf += R"(\b a\b0 b)";
    return rtf + "}";
}

// Reports the peak heap a read needs over the input's size, as a multiple of it.
void ReadLarge(benchmark::State& state, const std::string& rtf) {
    std::size_t peak = 0;
    for (auto _ : state) {
        lintaro::bench::ResetHeapPeak();
        const std::size_t before = lintaro::bench::HeapInUse();
        benchmark::DoNotOptimize(lintaro::rtf::ReadRtf(rtf));
        peak = std::max(peak, lintaro::bench::HeapPeak() - before);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(rtf.size()));
    state.counters["input_MB"] = double(rtf.size()) / 1e6;
    state.counters["peak_heap_MB"] = double(peak) / 1e6;
    state.counters["peak_per_input_byte"] = double(peak) / double(rtf.size());
}

void ReadRepeatedDescriptions(benchmark::State& state) { ReadLarge(state, RepeatedDescriptions(state.range(0))); }
BENCHMARK(ReadRepeatedDescriptions)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void ReadLongFontName(benchmark::State& state) { ReadLarge(state, LongFontName(state.range(0))); }
BENCHMARK(ReadLongFontName)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Tables of a growing number of entries of one shape, then a line of text
// in every tenth face or colour: the time per byte stays the same when
// nothing costs more as the table grows. Fonts: names of 300 bytes, or one
// font whose name is as long as the hundred thousand others together.
std::string FontTable(std::size_t fonts, std::size_t nameBytes) {
    const std::string name(nameBytes, 'n');
    std::string rtf = R"({\rtf1\ansi{\fonttbl)";
    for (std::size_t i = 0; i < fonts; ++i) rtf += R"({\f)" + std::to_string(i) + R"(\fcharset204 )" + name + ";}";
    rtf += "}";
    for (std::size_t i = 0; i < fonts; i += 10) rtf += R"(\f)" + std::to_string(i) + R"( \'cf\'f0\'e8\'e2\'e5\'f2\par)";
    return rtf + "}";
}

std::string ColorTable(std::size_t colors) {
    std::string rtf = R"({\rtf1\ansi{\colortbl;)";
    for (std::size_t i = 0; i < colors; ++i) rtf += R"(\red)" + std::to_string(i % 256) + R"(\green7\blue9;)";
    rtf += "}";
    for (std::size_t i = 1; i <= colors; i += 10) rtf += R"(\cf)" + std::to_string(i) + R"( colour\par)";
    return rtf + "}";
}

void ReadFontTable(benchmark::State& state) {
    ReadLarge(state, FontTable(std::size_t(state.range(0)), std::size_t(state.range(1))));
}
BENCHMARK(ReadFontTable)
    ->ArgNames({"fonts", "name"})
    ->Args({1'000, 300})
    ->Args({10'000, 300})
    ->Args({100'000, 300})
    ->Args({1, 30'000'000})
    ->Unit(benchmark::kMillisecond);

void ReadColorTable(benchmark::State& state) { ReadLarge(state, ColorTable(std::size_t(state.range(0)))); }
BENCHMARK(ReadColorTable)->ArgName("colours")->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Groups nested 8 MB deep: opened and never closed, as a truncated or hostile
// document may be, with nothing in them or with every one changing a property.
std::string NestedGroups(bool changing) {
    std::string rtf = R"({\rtf1\ansi )";
    while (rtf.size() < 8'000'000) rtf += changing ? R"({\b{\b0)" : "{";
    return rtf + " deep";
}

void ReadNestedGroups(benchmark::State& state) { ReadLarge(state, NestedGroups(state.range(0) != 0)); }
BENCHMARK(ReadNestedGroups)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Writing a document whose every run has a face of its own, as a read document may.
void WriteManyFaces(benchmark::State& state) {
    lintaro::rtf::TDocument document{{{}}};
    for (int i = 0; i < state.range(0); ++i) {
        const lintaro::rtf::TFormat format{.Font = lintaro::rtf::MakeFont({.Name = "Face " + std::to_string(i)})};
        document.Paragraphs[0].Runs.push_back({"text", format});
    }
    for (auto _ : state) benchmark::DoNotOptimize(lintaro::rtf::WriteRtf(document));
}
BENCHMARK(WriteManyFaces)->Arg(20'000)->Unit(benchmark::kMillisecond);

// One paragraph of 200,000 runs in a lesson window's label, as words of two
// letters (a blank after each pair of runs) or as one word that breaks
// anywhere: only the lines that fit are laid out.
void LayOutLongParagraph(benchmark::State& state) {
    const std::string pair = state.range(0) == 0 ? R"(\b a\b0 b )" : R"(\b a\b0 b)";
    std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 )";
    for (int i = 0; i < 100'000; ++i) rtf += pair;
    rtf += "}";
    lintaro::platform::TRTFLabel label(nullptr, QStringLiteral("RTFLabel1"), {16, 16, 465, 81});
    for (auto _ : state) {
        label.SetRichText(rtf);
        benchmark::DoNotOptimize(label.VisibleLines());
    }
}
BENCHMARK(LayOutLongParagraph)->ArgName("one_word")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One paragraph of pairs of a word and a run of blanks whose face (argument
// 0) or size (1) no word has: the blanks' metrics come from their own font.
void LayOutBlanksInAnotherFont(benchmark::State& state) {
    const std::string pair = state.range(0) == 0 ? R"(\f0 ab\f1    )" : R"(\fs20 ab\fs40    )";
    std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Courier New;}}\f0 )";
    for (int i = 0; i < state.range(1); ++i) rtf += pair;
    rtf += "}";
    lintaro::platform::TRTFLabel label(nullptr, QStringLiteral("RTFLabel1"), {16, 16, 465, 81});
    for (auto _ : state) {
        label.SetRichText(rtf);
        benchmark::DoNotOptimize(label.VisibleLines());
    }
}
BENCHMARK(LayOutBlanksInAnotherFont)
    ->ArgNames({"size", "pairs"})
    ->ArgsProduct({{0, 1}, {2'000, 20'000}})
    ->Unit(benchmark::kMillisecond);

// Painting the laid-out label, which reads and lays out nothing.
void PaintDescription(benchmark::State& state) {
    lintaro::platform::TRTFLabel label(nullptr, QStringLiteral("RTFLabel1"), {16, 16, 465, 81});
    label.SetRichText(Description);
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        label.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PaintDescription);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    lintaro::platform::TApplication app(argc, argv);
    app.Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
