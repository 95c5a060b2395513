#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace lintaro::platform {

// The interfaces screen readers get for the platform's own controls: the
// rich-text label's document and a static text cell as read-only text, a
// label that names its control, the text grid, and each form as a window or
// dialog. Installed with QAccessible::installFactory.
QAccessibleInterface* AccessibleFor(const QString& className, QObject* object);

}  // namespace lintaro::platform
