#pragma once

namespace lintaro::platform {

// Makes Qt's accessibility bridge learn every screen reader's listeners,
// whenever the bridge comes up.
void WatchBridgeActivation();

}  // namespace lintaro::platform
