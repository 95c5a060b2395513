#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rtf/reader.h"
#include "rtf/writer.h"

// Feeds every input to the RTF reader, then writes what it read and reads
// that again: the sanitizers see a bad string or size in either direction,
// and a document that does not read back as it was written stops the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const lintaro::rtf::TDocument document =
        lintaro::rtf::ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = lintaro::rtf::WriteRtf(document);
    if (!(lintaro::rtf::ReadRtf(written) == document)) {
        std::fprintf(stderr, "The document reads back otherwise than it was written:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
