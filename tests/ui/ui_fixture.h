#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <memory>

#include "support/modal_watch.h"
#include "support/placement.h"
#include "support/print_to.h"
#include "support/window_input.h"
#include "ui/shell.h"

namespace lintaro::ui::test {

using namespace lintaro::test;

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
    static QString GradeCellText(int number);
    static QString AverageText();

    std::unique_ptr<TLintaro> Lintaro;
};

}  // namespace lintaro::ui::test
