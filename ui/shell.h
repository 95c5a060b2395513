#pragma once

#include "ui/grading.h"

namespace lintaro::ui {

// One run of the program short of its event loop: the grading state, the
// regional settings the average follows, and the twelve windows, created hidden
// in their fixed order through the application object. Destroying it destroys
// the windows (no close handler runs) and clears the window references.
class TLintaro {
public:
    TLintaro();  // needs an initialised application object
    ~TLintaro();
    TLintaro(const TLintaro&) = delete;
    TLintaro& operator=(const TLintaro&) = delete;

    TGradeBoard& Board() { return Grading_.Board; }
    TLessonGrader& Grader() { return Grading_.Grader; }

private:
    void DestroyWindows();
    TGrading Grading_;
};

// Creates the windows and runs the loop, inside the start-up guard: what
// creating a window throws, however late its controls are built, is shown in
// the exception box and ends the program. Returns 0 after Exit or the main
// window's closing, 1 after a start-up failure. Needs an initialised
// application object.
int CreateWindowsAndRun();

// The program: creates everything, runs the loop until Exit or the main window
// closes. Returns 0, or 1 after a start-up failure shown in the exception box or
// when there is no desktop to show windows on.
int RunLintaro(int argc, char** argv);

}  // namespace lintaro::ui
