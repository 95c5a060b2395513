#pragma once

#include <functional>

namespace lintaro::platform {

// Whether the session bus answers D-Bus's authentication and the Hello call
// within a short bound; true where no Unix socket of it can be found. A bus
// that answers after the bound has answerLate called, on a thread of its own.
bool SessionBusAnswersSoon(std::function<void()> answerLate);

}  // namespace lintaro::platform
