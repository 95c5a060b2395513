#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rtf/reader.h"

// Feeds every input to the RTF reader and touches what it returns, so that
// a bad string or size in the result shows up under the sanitizers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const lintaro::rtf::TDocument document =
        lintaro::rtf::ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t total = 0;
    for (const auto& paragraph : document.Paragraphs) {
        total += paragraph.Text().size();
        if (paragraph.MarkFormat.Font) total += paragraph.MarkFormat.Font->Name.size();
    }
    return total == static_cast<std::size_t>(-1) ? 1 : 0;
}
