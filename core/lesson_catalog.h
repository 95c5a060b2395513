#pragma once

#include <array>

#include "lesson.h"
#include "rtf/document.h"

namespace lintaro {

// The nine lessons in button order, built on first use and constant afterwards.
const std::array<TLesson, LessonCount>& LessonCatalog();

// The lesson with the given Number (1..9); throws std::out_of_range otherwise.
const TLesson& LessonByNumber(int number);

// The document that lesson Number's Description holds as RTF.
rtf::TDocument LessonDescriptionDocument(int number);

}  // namespace lintaro
