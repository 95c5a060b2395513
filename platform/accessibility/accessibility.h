#pragma once

namespace lintaro::platform {

// Gives screen readers what the platform's own controls show: the rich-text
// label's document as read-only text, a static text cell's current text beside
// its fixed name, and each form as a window or dialog that reports when it is
// modal; and makes sure a reader can reach the program. Call once, after the
// application object exists.
void InstallAccessibility();

}  // namespace lintaro::platform
