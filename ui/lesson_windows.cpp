/*
 * Matches lessons to their created windows by searching the application's forms for the one that
 * holds the lesson's catalogue record. The shell runs the check once all windows exist, so later
 * lookups can count on a single match.
 */
#include "ui/lesson_windows.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/lesson_catalog.h"
#include "platform/startup/application.h"
#include "ui/lesson_form.h"

namespace lintaro::ui {

namespace {

bool IsWindowOf(const platform::TForm* form, const TLesson& lesson) {
    const auto* window = qobject_cast<const TLessonForm*>(form);
    // Compares addresses, not contents; the cast gives null for forms that are not lesson windows.
    return window && &window->Lesson() == &lesson;
}

}  // namespace

TLessonForm* LessonWindow(int number) {
    const TLesson& lesson = LessonByNumber(number);
    for (platform::TForm* form : platform::Application->Forms())
        if (IsWindowOf(form, lesson)) return static_cast<TLessonForm*>(form);
    throw std::logic_error("the " + lesson.FunctionName + " lesson has no window");
}

void CheckLessonWindows(const std::vector<platform::TForm*>& forms) {
    for (const TLesson& lesson : LessonCatalog()) {
        const auto count =
            std::count_if(forms.begin(), forms.end(), [&lesson](const platform::TForm* form) { return IsWindowOf(form, lesson); });
        // Rejects duplicates as well as gaps, since LessonWindow would silently return the first
        // of two.
        if (count != 1)
            throw std::logic_error("the " + lesson.FunctionName + " lesson has " + std::to_string(count) +
                                   " windows of class " + lesson.WindowClass + " instead of one");
    }
}

}  // namespace lintaro::ui
