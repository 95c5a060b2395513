#pragma once

namespace lintaro::platform::x11 {

// Whether an X server answers on DISPLAY: false where DISPLAY is not set.
bool ServerAnswers();

}  // namespace lintaro::platform::x11
