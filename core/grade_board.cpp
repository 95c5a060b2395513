/*
 * Keeps an optional grade per lesson, a count of opened lessons and the text of their average. The
 * average is recomputed only by UpdateAverage; neither a new grade nor a newly opened lesson
 * refreshes it. The observer, when one is set, hears of a cell only after its stored value has
 * really changed.
 */
#include "core/grade_board.h"

#include <stdexcept>
#include <utility>

namespace lintaro {
namespace {

std::size_t CellIndex(int number) {
    if (number < 1 || number > LessonCount) throw std::out_of_range("no grade cell " + std::to_string(number));
    return static_cast<std::size_t>(number - 1);
}

}  // namespace

TGradeBoard::TGradeBoard(std::string decimalSeparator) : DecimalSeparator_(std::move(decimalSeparator)) {}

void TGradeBoard::LessonOpened() { ++OpenedCount_; }

void TGradeBoard::SetGrade(int number, std::int32_t grade) {
    std::optional<std::int32_t>& cell = GradeCells_[CellIndex(number)];
    if (cell == grade) return;
    cell = grade;
    if (Observer_) Observer_->GradeCellChanged(number);
}

void TGradeBoard::UpdateAverage() {
    if (OpenedCount_ <= 0) return;
    std::int64_t sum = 0;
    // An empty cell adds 0 while the divisor is the count of LessonOpened calls, so a lesson
    // opened but not yet graded pulls the average down.
    for (const std::optional<std::int32_t>& cell : GradeCells_) sum += cell.value_or(0);
    std::string average = FormatAverage(static_cast<std::int32_t>(sum), OpenedCount_, DecimalSeparator_);
    if (average == AverageCell_) return;
    AverageCell_ = std::move(average);
    if (Observer_) Observer_->AverageCellChanged();
}

std::optional<std::int32_t> TGradeBoard::GradeCell(int number) const { return GradeCells_[CellIndex(number)]; }

std::string TGradeBoard::GradeCellText(int number) const {
    const std::optional<std::int32_t> grade = GradeCell(number);
    return grade ? std::to_string(*grade) : std::string();
}

void TGradeBoard::SetDecimalSeparator(std::string separator) { DecimalSeparator_ = std::move(separator); }

// Integer arithmetic, so that halves are found exactly and always go up. Sums and
// counts are never negative: grades are 2 to 5 and lessons are only ever opened.
std::string FormatAverage(std::int32_t sum, std::int32_t count, const std::string& decimalSeparator) {
    if (count <= 0 || sum < 0) return {};
    // Doubling both sides lets half the divisor be added as a whole number: 17 over 4 gives (340 +
    // 4) / 8 = 43, shown as 4.3.
    const std::int64_t tenths = (20 * std::int64_t(sum) + count) / (2 * std::int64_t(count));
    return std::to_string(tenths / 10) + decimalSeparator + std::to_string(tenths % 10);
}

}  // namespace lintaro
