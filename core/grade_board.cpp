#include "core/grade_board.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace lintaro {
namespace {

std::size_t CellIndex(int number) {
    if (number < 1 || number > 9) throw std::out_of_range("no grade cell " + std::to_string(number));
    return static_cast<std::size_t>(number - 1);
}

// Integer arithmetic, so that halves are found exactly and always go up.
std::string FormatTenths(std::int64_t sum, std::int64_t count, const std::string& decimalSeparator) {
    const bool negative = (sum < 0) != (count < 0);
    const std::int64_t tenths = (20 * std::llabs(sum) + std::llabs(count)) / (2 * std::llabs(count));
    std::string text = negative && tenths != 0 ? "-" : "";
    return text + std::to_string(tenths / 10) + decimalSeparator + std::to_string(tenths % 10);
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
    for (const std::optional<std::int32_t>& cell : GradeCells_) sum += cell.value_or(0);
    std::string average = FormatTenths(sum, OpenedCount_, DecimalSeparator_);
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

std::string FormatAverage(std::int32_t sum, std::int32_t count, const std::string& decimalSeparator) {
    if (count == 0) return {};
    return FormatTenths(sum, count, decimalSeparator);
}

}  // namespace lintaro
