#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "heap_meter.h"
#include "platform/application.h"
#include "platform/rtf_label.h"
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
