#pragma once

#include "core/grade_board.h"
#include "core/lesson_grader.h"

namespace lintaro::ui {

// The grading state of one run: the grade board the main window shows and the
// per-lesson grade counters the lesson windows add to when they close.
struct TGrading {
    TGradeBoard Board;
    TLessonGrader Grader{Board};
};

// The running program's grading state; the shell sets it before any window exists.
inline TGrading* Grading = nullptr;

}  // namespace lintaro::ui
