#pragma once

#include <QString>
#include <string>

namespace lintaro::ui {

// The core holds text as UTF-8; the windows as QString.
inline QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace lintaro::ui
