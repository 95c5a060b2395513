/*
 * Drives the board through opening lessons, setting grades and asking for a new average, then
 * reads back the cell texts. The average divides the sum of the grades by the number of opened
 * lessons, so an opened lesson without a grade pulls it down. Its text changes when UpdateAverage
 * runs, and the tests depend on that order: open, grade, update, read. The rounding is also
 * checked against a separate search that uses integers alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/grade_board.h"

namespace lintaro {
namespace {

// Fills the first cells with the grades and counts `opened` lessons in all.
void Fill(TGradeBoard& board, const std::vector<int>& grades, int opened) {
    for (int i = 0; i < opened; ++i) board.LessonOpened();
    // Grade index 0 goes to cell 1. The average is left alone here, so callers that need it run
    // UpdateAverage themselves.
    for (std::size_t i = 0; i < grades.size(); ++i) board.SetGrade(int(i) + 1, grades[i]);
}

TEST(GradeBoardTest, WorkedExamples) {
    struct TCase {
        std::vector<int> Grades;
        int Opened;
        const char* Average;
    };
    // Several rows land on an exact half: {2, 3} over 4 is 1.25 and must give 1.3, where rounding
    // halves to even would give 1.2.
    const TCase cases[] = {
        {{5}, 1, "5.0"},
        {{2}, 1, "2.0"},
        {{5, 4, 4}, 3, "4.3"},
        {{4, 5}, 3, "3.0"},
        {{4, 5}, 2, "4.5"},
        {{3, 4}, 4, "1.8"},
        {{2, 3}, 4, "1.3"},
        {{5, 4, 4, 4}, 4, "4.3"},
        {{4, 5}, 4, "2.3"},
        {{2}, 8, "0.3"},
        {{3, 3, 3}, 7, "1.3"},
        {{2}, 9, "0.2"},
        {{5, 5, 5, 5, 5, 5, 5, 5, 5}, 9, "5.0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Grades) + " over " + std::to_string(c.Opened));
        TGradeBoard board;
        Fill(board, c.Grades, c.Opened);
        board.UpdateAverage();
        EXPECT_EQ(board.AverageCell(), c.Average);
    }
}

// The exact fraction rounded to tenths, halves up, found by search rather than by formula.
std::string ExactAverage(int sum, int count) {
    int best = 0;
    for (int tenths = 1; tenths <= 50; ++tenths) {
        const int distance = std::abs(10 * sum - tenths * count);
        const int bestDistance = std::abs(10 * sum - best * count);
        // The <= lets the larger of two equally near tenths win. For 9 over 4, 22 and 23 tenths
        // both miss 90 by 2, so 23 stays and the result is 2.3.
        if (distance <= bestDistance) best = tenths;
    }
    return std::to_string(best / 10) + "." + std::to_string(best % 10);
}

TEST(GradeBoardTest, EveryReachableSumAndCountRoundsTheExactFraction) {
    for (int graded = 1; graded <= 9; ++graded) {
        // Grades run from 2 to 5, which bounds the sum. Count starts at graded, since ungraded
        // lessons can add to the divisor; thus the quotient stays at or below 5.0, the 50 tenths
        // the search covers.
        for (int sum = 2 * graded; sum <= 5 * graded; ++sum) {
            for (int count = graded; count <= 9; ++count) {
                SCOPED_TRACE(std::to_string(sum) + "/" + std::to_string(count));
                EXPECT_EQ(FormatAverage(sum, count, "."), ExactAverage(sum, count));
            }
        }
    }
}

TEST(GradeBoardTest, UsesTheSeparatorItIsGiven) {
    TGradeBoard comma(",");
    Fill(comma, {5, 4, 4}, 3);
    comma.UpdateAverage();
    EXPECT_EQ(comma.AverageCell(), "4,3");

    // The separator is a string because this one takes two bytes in UTF-8.
    comma.SetDecimalSeparator("٫");
    comma.UpdateAverage();
    EXPECT_EQ(comma.AverageCell(), "4٫3");
    EXPECT_EQ(FormatAverage(9, 4, "."), "2.3");
}

TEST(GradeBoardTest, CellsAndAverageStayEmptyUntilGraded) {
    TGradeBoard board;
    EXPECT_EQ(board.DecimalSeparator(), ".");
    Fill(board, {}, 9);
    EXPECT_EQ(board.OpenedCount(), 9);
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(board.GradeCell(n).has_value());
        EXPECT_EQ(board.GradeCellText(n), "");
    }
    EXPECT_EQ(board.AverageCell(), "");
}

TEST(GradeBoardTest, OpeningALessonLeavesTheAverageUntilTheNextGrading) {
    TGradeBoard board;
    Fill(board, {4}, 1);
    board.UpdateAverage();
    board.LessonOpened();
    EXPECT_EQ(board.AverageCell(), "4.0");
    board.SetGrade(2, 5);
    EXPECT_EQ(board.AverageCell(), "4.0");
    board.UpdateAverage();
    EXPECT_EQ(board.AverageCell(), "4.5");
}

TEST(GradeBoardTest, AverageWithoutOpenedLessonsLeavesTheCellAsItWas) {
    TGradeBoard board;
    board.SetGrade(1, 5);
    board.UpdateAverage();
    EXPECT_EQ(board.AverageCell(), "");
    // A zero count yields empty text instead of a division.
    EXPECT_EQ(FormatAverage(5, 0, "."), "");
}

class TCountingObserver final : public TGradeBoardObserver {
public:
    void GradeCellChanged(int number) override { Cells.push_back(number); }
    void AverageCellChanged() override { ++Averages; }
    std::vector<int> Cells;
    int Averages = 0;
};

TEST(GradeBoardTest, TellsItsObserverWhatChanged) {
    TGradeBoard board;
    TCountingObserver observer;
    board.SetObserver(&observer);
    board.LessonOpened();
    board.LessonOpened();
    EXPECT_TRUE(observer.Cells.empty());
    EXPECT_EQ(observer.Averages, 0);

    // Cell 7 counts although two lessons were opened: 3 over 2 gives 1.5, and cell 2 then makes it
    // 6 over 2.
    board.SetGrade(7, 3);
    board.UpdateAverage();  // 1.5
    board.SetGrade(2, 3);
    board.UpdateAverage();  // 3.0
    board.UpdateAverage();  // unchanged
    EXPECT_EQ(observer.Cells, (std::vector<int>{7, 2}));
    EXPECT_EQ(observer.Averages, 2);
    EXPECT_EQ(board.GradeCellText(7), "3");

    board.SetObserver(nullptr);
    board.SetGrade(1, 5);
    EXPECT_EQ(observer.Cells.size(), 2u);
}

TEST(GradeBoardTest, CellNumbersOutsideOneToNineAreRejected) {
    TGradeBoard board;
    for (int number : {0, 10, -1}) {
        SCOPED_TRACE(number);
        EXPECT_THROW(board.SetGrade(number, 5), std::out_of_range);
        EXPECT_THROW(board.GradeCell(number), std::out_of_range);
    }
}

}  // namespace
}  // namespace lintaro
