#pragma once

#include <QString>

namespace lintaro::platform {

// Gives screen readers what the platform's own controls show: the rich-text
// label's document as read-only text, a static text cell's current text beside
// its fixed name, and each form as a window or dialog that reports when it is
// modal. Call once, after the application object exists.
void InstallAccessibility();

// Tells a screen reader what has just changed where the focus is not, as a
// passing notification, half a second later; the messages of that half second
// are spoken together. Nothing happens while no screen reader listens.
void Announce(const QString& message);

}  // namespace lintaro::platform
