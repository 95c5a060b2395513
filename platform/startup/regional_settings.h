#pragma once

#include <QString>

namespace lintaro::platform {

// The user's decimal separator: the first character of the numeric locale's,
// "." when none can be read. A Linux desktop announces no change of its
// regional settings to a running program, whose locale variables stay as they
// were at its start, so the program reads it once.
QString DecimalSeparator();

}  // namespace lintaro::platform
