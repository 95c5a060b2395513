#pragma once

namespace lintaro::platform {

// Builds Qt's accessibility bridge without waiting on a silent session bus.
// Qt's first call for the session bus (the bridge's, made by the first widget)
// waits in dbus_bus_register with no time limit, so a bus that accepts
// connections and never answers held the program before its first window.
// The bus is asked off this thread first. One that answers within a bound is
// Qt's as ever. One that does not is refused to Qt for good, and the bridge,
// built now, joins the accessibility bus once the session bus answers.
// Call once, after the application object exists and before any widget.
void BuildBridgeWithoutWaiting();

}  // namespace lintaro::platform
