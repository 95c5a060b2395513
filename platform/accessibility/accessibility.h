#pragma once

class QWidget;

namespace lintaro::platform {

// Gives screen readers what the platform's own controls show: the rich-text
// label's document as read-only text, a static text cell's current text beside
// its fixed name, and each form as a window or dialog that reports when it is
// modal. Call once, after the application object exists.
void InstallAccessibility();

// Tells screen readers that window, just shown, and everything shown in it
// are showing and visible.
void ReportShown(QWidget* window);

}  // namespace lintaro::platform
