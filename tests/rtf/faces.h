#pragma once

#include "rtf/codepage.h"
#include "rtf/document.h"

namespace lintaro::rtf {

// Times New Roman in its Cyrillic and Western charsets, and the Symbol font: the faces test documents are set in.
inline const TFontRef Cyrillic =
    MakeFont({.Name = "Times New Roman Cyr", .Charset = CyrillicCharset, .UnderlyingName = "Times New Roman"});
inline const TFontRef Western = MakeFont({.Name = "Times New Roman", .Charset = WesternCharset});
inline const TFontRef Symbol = MakeFont({.Name = "Symbol", .Charset = SymbolCharset});

}  // namespace lintaro::rtf
