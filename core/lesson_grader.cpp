/*
 * Marks a lesson's three answers against the catalogue keys and posts the grade, 2 plus one per
 * right answer, to the board.
 */
#include "core/lesson_grader.h"

#include "core/answer_check.h"
#include "core/lesson_catalog.h"

namespace lintaro {

void TLessonGrader::ResetGrade(int number) {
    LessonByNumber(number);  // rejects a number outside the catalogue
    Grade_[number - 1] = 2;
}

std::int32_t TLessonGrader::Grade(int number) const {
    LessonByNumber(number);
    return Grade_[number - 1];
}

void TLessonGrader::GradeLesson(int number, std::string_view answer1, std::string_view answer2,
                                std::string_view answer3) {
    const TLesson& lesson = LessonByNumber(number);
    const std::string_view answers[] = {answer1, answer2, answer3};
    std::int32_t& grade = Grade_[number - 1];
    for (int t = 0; t < 3; ++t) {
        // Adds to the counter as it stands, so ResetGrade has to run before each new attempt to
        // start again from 2.
        if (AnswerMatches(answers[t], lesson.Tasks[t].AnswerKey)) ++grade;
    }
    // The cell is set first because UpdateAverage sums the cells.
    Board_.SetGrade(number, grade);
    Board_.UpdateAverage();
}

}  // namespace lintaro
