#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "rtf/document.h"

namespace lintaro::rtf {

// A compact notation for documents in test expectations and failure reports:
// one line per paragraph, its alignment and then each run as <attributes>"text",
// where only what differs from a plain 12 pt run in Times New Roman is listed.
inline std::string Describe(const TFormat& format) {
    std::string out;
    if (!format.Font) {
        out += " font=";
    } else {
        if (format.Font->Name != "Times New Roman") out += " font=" + format.Font->Name;
        if (!format.Font->UnderlyingName.empty()) out += "/" + format.Font->UnderlyingName;
        if (format.Font->Charset != 0) out += " cs=" + std::to_string(format.Font->Charset);
    }
    if (format.SizeHalfPoints != 24) out += " fs=" + std::to_string(format.SizeHalfPoints);
    if (format.Bold) out += " b";
    if (format.Italic) out += " i";
    if (format.Underline) out += " ul";
    if (format.Color) {
        out += " rgb=" + std::to_string(format.Color->Red) + "," + std::to_string(format.Color->Green) + "," +
               std::to_string(format.Color->Blue);
    }
    return "<" + (out.empty() ? out : out.substr(1)) + ">";
}

inline std::string Describe(const TParagraph& paragraph) {
    static const char* const AlignmentNames[] = {"ql", "qc", "qr", "qj"};
    std::string line = AlignmentNames[static_cast<int>(paragraph.Alignment)];
    for (const TRun& run : paragraph.Runs) line += " " + Describe(run.Format) + '"' + run.Text + '"';
    return line;
}

inline std::vector<std::string> Describe(const TDocument& document) {
    std::vector<std::string> lines;
    for (const TParagraph& paragraph : document.Paragraphs) lines.push_back(Describe(paragraph));
    return lines;
}

// GoogleTest prints documents that differ in the notation above, paragraph marks included.
inline void PrintTo(const TDocument& document, std::ostream* out) {
    for (const TParagraph& paragraph : document.Paragraphs) {
        *out << "\n  " << Describe(paragraph) << " mark" << Describe(paragraph.MarkFormat);
    }
}

}  // namespace lintaro::rtf
