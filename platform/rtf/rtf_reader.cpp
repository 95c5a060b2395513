// Placeholder until the reader lands.
#include "platform/rtf/rtf_document.h"
namespace lintaro::rtf {
std::string TParagraph::Text() const { std::string s; for (auto& r : Runs) s += r.Text; return s; }
TDocument ReadRtf(std::string_view) { return {}; }
}
