#pragma once

class QString;
class QWindow;

namespace lintaro::platform::x11 {

// Sets a UTF-8 text property on the window, for tests that read the program's
// state from the X server; does nothing unless LINTARO_X11_TEST_PROPERTIES is set.
void PublishForTests(QWindow* window, const char* name, const QString& text);

}  // namespace lintaro::platform::x11
