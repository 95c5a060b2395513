/*
 * Runs three typed answers through the grader and follows the result to the board. A lesson gets 2
 * plus one for each answer that matches its own key; the grade goes into the board's cell, and
 * then the average over the opened lessons is recomputed. The fixture wires one board to a grader
 * and to an observer that logs events, so tests can check the order as well as the values.
 * LessonOpened has to run before grading, since it supplies the divisor of the average.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/answer_check.h"
#include "core/grade_board.h"
#include "core/lesson_catalog.h"
#include "core/lesson_grader.h"

namespace lintaro {
namespace {

using namespace std::string_literals;

constexpr int Len = 1;

// Writes down what the board tells, with the board's state at that moment.
class TRecordingObserver final : public TGradeBoardObserver {
public:
    explicit TRecordingObserver(const TGradeBoard& board) : Board_(board) {}
    void GradeCellChanged(int number) override {
        // Reading the board inside the callback records what a listener would see at that moment,
        // here the new cell beside the old average.
        Events.push_back("cell " + std::to_string(number) + "=" + Board_.GradeCellText(number) +
                         " average=" + Board_.AverageCell());
    }
    void AverageCellChanged() override { Events.push_back("average=" + Board_.AverageCell()); }
    std::vector<std::string> Events;

private:
    const TGradeBoard& Board_;
};

class LessonGraderTest : public testing::Test {
protected:
    // Members are built before this body runs, so Observer exists when its address is handed over.
    LessonGraderTest() { Board.SetObserver(&Observer); }

    // Opens the lesson, as its button does, and closes it with the answers.
    std::int32_t Take(int number, const std::array<std::string, 3>& answers) {
        Grader.ResetGrade(number);
        Board.LessonOpened();
        Grader.GradeLesson(number, answers[0], answers[1], answers[2]);
        return Grader.Grade(number);
    }

    // Board comes first because Grader and Observer are initialised with it, and members are built
    // in the order they are declared.
    TGradeBoard Board;
    TLessonGrader Grader{Board};
    TRecordingObserver Observer{Board};
};

TEST_F(LessonGraderTest, LenAnswersGiveTheGradeOfTheRightOnes) {
    struct TCase {
        const char* Name;
        std::array<std::string, 3> Answers;
        std::int32_t Grade;
    };
    const TCase cases[] = {
        {"all empty", {"", "", ""}, 2},
        {"all keys", {"11", "12", "11"}, 5},
        {"first only", {"11", "", ""}, 3},
        {"second only", {"", "12", ""}, 3},
        {"third only", {"", "", "11"}, 3},
        {"first and third", {"11", "x", "11"}, 4},
        {"second and third", {"", "12", "11"}, 4},
        {"keys with blanks and tabs around", {" 11", "12\t", "  11  "}, 5},
        {"blank inside, full stop, leading zero", {"1 1", "12.", "011"}, 2},
        {"plus sign, no-break space, only blanks", {"+11", "\u00A012", " \t "}, 2},
        {"keys in the wrong slots", {"12", "11", "12"}, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh board and grader keep grades and opened lessons of earlier rows out of this one.
        TGradeBoard board;
        TLessonGrader grader(board);
        board.LessonOpened();
        grader.GradeLesson(Len, c.Answers[0], c.Answers[1], c.Answers[2]);
        EXPECT_EQ(grader.Grade(Len), c.Grade);
        EXPECT_EQ(board.GradeCellText(Len), std::to_string(c.Grade));
    }
}

TEST(QuotedKeyTest, OnlyTheKeyItselfCounts) {
    struct TCase {
        int Lesson, Task;
        const char* Answer;
        bool Right;
    };
    // The key of lesson 8, task 3 has a blank after its opening quote: blanks outside the quotes
    // are dropped, the inner one must be typed.
    const TCase cases[] = {
        {2, 1, "\"ВИ\"", true},
        {2, 1, "  \"ВИ\"  ", true},
        {2, 1, "ВИ", false},
        {2, 1, "«ВИ»", false},
        {2, 1, "\"ви\"", false},
        {2, 1, "\"BИ\"", false},  // Latin B
        {6, 1, "\"К\"", false},   // Cyrillic К
        {6, 2, "\"Е\"", false},   // Cyrillic Е
        {6, 3, "\"э\"", false},
        {3, 1, "\"TOP\"", false},  // Latin look-alikes
        {3, 1, "\"ТОР\"", true},
        {4, 1, "\"НЫЙБ\"", false},
        {4, 1, "\"НЫЙ  Б\"", false},
        {4, 1, "\"НЫЙ Б\"", true},
        {8, 2, "\"Q:6\"", false},
        {8, 3, "\"3\"", false},
        {8, 3, "3", false},
        {8, 3, " 3", false},
        {8, 3, " \" 3\"", true},
        {1, 1, "\"11\"", false},  // a number in quotes
        {2, 3, "LEN", false},     // a string without its quotes
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Lesson) + "/" + std::to_string(c.Task) + " " + c.Answer);
        EXPECT_EQ(AnswerMatches(c.Answer, LessonByNumber(c.Lesson).Tasks[c.Task - 1].AnswerKey), c.Right);
    }
}

TEST_F(LessonGraderTest, EveryKeyTypedExactlyGivesFive) {
    for (const TLesson& lesson : LessonCatalog()) {
        SCOPED_TRACE(lesson.FunctionName);
        EXPECT_EQ(Take(lesson.Number, {lesson.Tasks[0].AnswerKey, lesson.Tasks[1].AnswerKey,
                                       lesson.Tasks[2].AnswerKey}),
                  5);
    }
    // Nine fives over nine opened lessons, 45 / 9.
    EXPECT_EQ(Board.AverageCell(), "5.0");
}

// The cell is written before the average is computed, so the average already counts it.
TEST_F(LessonGraderTest, GradingSetsTheCellThenTheAverage) {
    // A lesson not yet graded reads 2, the same as one with three wrong answers.
    EXPECT_EQ(Grader.Grade(4), 2);
    Take(4, {"\"НЫЙ Б\"", "", "\"СК\""});
    EXPECT_EQ(Observer.Events, (std::vector<std::string>{"cell 4=4 average=", "average=4.0"}));
}

TEST_F(LessonGraderTest, TheRunOfThreeLessons) {
    const TLesson& len = LessonByNumber(1);
    const TLesson& left = LessonByNumber(2);
    Board.LessonOpened();  // LEN
    EXPECT_EQ(Board.AverageCell(), "");
    Grader.GradeLesson(1, len.Tasks[0].AnswerKey, len.Tasks[1].AnswerKey, len.Tasks[2].AnswerKey);
    EXPECT_EQ(Board.AverageCell(), "5.0");
    Board.LessonOpened();  // LEFT$
    Board.LessonOpened();  // RIGHT$
    EXPECT_EQ(Board.AverageCell(), "5.0");
    // One right answer gives 3, and LEFT$ is open but ungraded: (5 + 3) / 3 is 2.67, shown as 2.7.
    // LEFT$ then brings 4, and 12 / 3 makes 4.0.
    Grader.GradeLesson(3, "", LessonByNumber(3).Tasks[1].AnswerKey, "");
    EXPECT_EQ(Board.AverageCell(), "2.7");
    Grader.GradeLesson(2, left.Tasks[0].AnswerKey, "", left.Tasks[2].AnswerKey);
    EXPECT_EQ(Board.AverageCell(), "4.0");
    EXPECT_EQ(Board.GradeCellText(1), "5");
    EXPECT_EQ(Board.GradeCellText(2), "4");
    EXPECT_EQ(Board.GradeCellText(3), "3");
}

TEST_F(LessonGraderTest, AnyAnswerTextIsGradedWithoutHarm) {
    const std::string megabyte(1 << 20, '7');
    EXPECT_EQ(Take(7, {"\0\0"s, "\xff\xfe\xc0", megabyte}), 2);
    // Only the second answer is right, once its megabyte of blanks is trimmed to leave 5. The last
    // literal is split so that 64 does not join the hex escape.
    EXPECT_EQ(Take(9, {megabyte + "\0"s, std::string(1 << 20, ' ') + "5", "\x80" "64"}), 3);
}

TEST_F(LessonGraderTest, NumbersOutsideTheCatalogueAreRejected) {
    for (int number : {0, 10}) {
        SCOPED_TRACE(number);
        EXPECT_THROW(Grader.GradeLesson(number, "", "", ""), std::out_of_range);
        EXPECT_THROW(Grader.ResetGrade(number), std::out_of_range);
    }
    // A rejected number must throw before the board is touched, so no event may be logged.
    EXPECT_TRUE(Observer.Events.empty());
}

}  // namespace
}  // namespace lintaro
