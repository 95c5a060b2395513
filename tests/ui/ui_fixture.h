#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/shell.h"

namespace lintaro::ui::test {

// Builds the whole program (all twelve windows, hidden) for one test and
// destroys it afterwards.
class LintaroTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the main window as the loop's start does and waits until it is active.
    void ShowMainWindow();
    // Presses lesson button 1..9 with the mouse and waits for its window to be active.
    void OpenLesson(int number);
    // Closes a lesson window the way the title-bar close button does.
    static void CloseLesson(int number);
    // Types each character with a key event that carries its text.
    static void Type(QWidget* target, const QString& text);
    static QString GradeCellText(int number);
    static QString AverageText();

    std::unique_ptr<TLintaro> Lintaro;
};

// Calls action once a modal window is up (from inside its nested loop); if none
// appears within the timeout, fails the test and does nothing.
void WhenModal(std::function<void(QWidget* modal)> action, int timeoutMs = 3000);

// While it lives, closes any modal window that comes up and counts it, so a
// modal window opened by mistake fails a test instead of hanging it.
class ModalCatcher {
public:
    ModalCatcher();
    ~ModalCatcher();
    int Caught() const { return *Caught_; }

private:
    std::shared_ptr<int> Caught_ = std::make_shared<int>(0);
    QObject* Timer_;
};

// Sends the close request a window manager sends for its close button, Alt+F4
// or the system menu's Close.
void CloseAsTheWindowManagerDoes(QWidget* window);

// Waits until window is the application's active window. (QTest's own wait
// also counts a window as active while the window it is transient for is.)
bool WaitUntilActive(QWidget* window);

// A click of the left button at the centre of widget, delivered to its window
// as the window system would, so that modality applies.
void ClickThroughWindow(QWidget* widget);

}  // namespace lintaro::ui::test
