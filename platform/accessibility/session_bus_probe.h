#pragma once

namespace lintaro::platform {

// Whether the session bus answers the first line of D-Bus's authentication
// within a short bound; true where no Unix socket of it can be found.
bool SessionBusAnswersSoon();

}  // namespace lintaro::platform
