#pragma once

#include <array>

#include "lesson.h"

namespace lintaro {

// The nine lessons in button order, built on first use and constant afterwards.
const std::array<TLesson, LessonCount>& LessonCatalog();

// The lesson with the given Number (1..9); throws std::out_of_range otherwise.
const TLesson& LessonByNumber(int number);

}  // namespace lintaro
