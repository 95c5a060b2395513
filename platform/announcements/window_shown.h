#pragma once

class QWidget;

namespace lintaro::platform {

// Tells screen readers that window, just shown, and everything shown in it
// are showing and visible.
void ReportShown(QWidget* window);

}  // namespace lintaro::platform
