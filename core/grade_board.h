#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/lesson.h"

namespace lintaro {

// Told by the grade board whenever one of its cells changes.
class TGradeBoardObserver {
public:
    virtual ~TGradeBoardObserver() = default;
    virtual void GradeCellChanged(int number) = 0;  // 1..9
    virtual void AverageCellChanged() = 0;
};

// The nine grade cells, the count of opened lessons and the average text.
class TGradeBoard {
public:
    explicit TGradeBoard(std::string decimalSeparator = ".");

    void LessonOpened();
    void SetGrade(int number, std::int32_t grade);  // number 1..9
    void UpdateAverage();                          // no-op while OpenedCount is 0

    std::optional<std::int32_t> GradeCell(int number) const;
    std::string GradeCellText(int number) const;   // "" while empty
    std::int32_t OpenedCount() const { return OpenedCount_; }
    const std::string& AverageCell() const { return AverageCell_; }

    // The separator used by the next UpdateAverage (a UTF-8 character).
    void SetDecimalSeparator(std::string separator);
    const std::string& DecimalSeparator() const { return DecimalSeparator_; }

    void SetObserver(TGradeBoardObserver* observer) { Observer_ = observer; }

private:
    std::array<std::optional<std::int32_t>, LessonCount> GradeCells_{};
    std::int32_t OpenedCount_ = 0;
    std::string AverageCell_;
    std::string DecimalSeparator_;
    TGradeBoardObserver* Observer_ = nullptr;
};

// Sum / count rounded to one decimal place, halves up, e.g. (13, 3, ",") -> "4,3";
// "" for a count of 0 or a negative sum, which grading never gives.
std::string FormatAverage(std::int32_t sum, std::int32_t count, const std::string& decimalSeparator);

}  // namespace lintaro
