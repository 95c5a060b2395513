#pragma once

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

#include "platform/forms/form.h"

namespace lintaro::test {

// Waits until window is the application's active window. (QTest's own wait
// also counts a window as active while the window it is transient for is.)
[[nodiscard]] bool WaitUntilActive(QWidget* window);

// Shows form and waits until it is active, failing the test if it never is.
void ShowActive(platform::TForm* form);

// A click of the left button at the centre of control, delivered to its window
// as the window system would, so that modality applies.
void ClickThroughWindow(QWidget* control);

// Sends the close request a window manager sends for its close button, Alt+F4
// or the system menu's Close.
void CloseAsTheWindowManagerDoes(QWidget* window);

// Types each character with a key event that carries its text (QTest's own
// typing takes Latin-1 only).
void TypeText(QWidget* target, const QString& text);

// Calls run, which runs the application's loop; false if the loop had not
// ended by itself after limit, when it is ended.
[[nodiscard]] bool EndsByItself(const std::function<void()>& run,
                                std::chrono::milliseconds limit = std::chrono::seconds(10));
// Runs the application's loop; false if it had not ended by itself after limit.
[[nodiscard]] bool RunLoopUntilItEnds(std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace lintaro::test
