#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "platform/application.h"
#include "platform/rtf/rtf_label.h"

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
