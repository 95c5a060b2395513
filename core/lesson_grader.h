#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "grade_board.h"

namespace lintaro {

// The per-lesson Grade counters and the grading of a lesson into the board.
class TLessonGrader {
public:
    explicit TLessonGrader(TGradeBoard& board) : Board_(board) {}

    // Called when the lesson's window is created: Grade becomes 2.
    void ResetGrade(int number);
    std::int32_t Grade(int number) const;

    // Adds one to Grade per right answer, then SetGrade and UpdateAverage.
    void GradeLesson(int number, std::string_view answer1, std::string_view answer2,
                     std::string_view answer3);

private:
    TGradeBoard& Board_;
    std::array<std::int32_t, LessonCount> Grade_{2, 2, 2, 2, 2, 2, 2, 2, 2};
};

}  // namespace lintaro
