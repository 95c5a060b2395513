#pragma once

namespace lintaro::platform {

// Holds the keys a window gets after the window manager asked it to close and
// pressed later than the request (by the X server's times), until the close has
// been handled; then they go on as keys given right after a closing do
// (input_across_closing.h). mutter 43 lets the keys given while it handles
// Alt+F4 through to the window before it sends the close request (it thaws the
// keyboard first); the program reads them in the same batch as the request,
// and Qt would hand them to the closing window first. Installed once, by the
// first form made.
void HoldKeysPressedAfterCloseRequests();

}  // namespace lintaro::platform
