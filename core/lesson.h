#pragma once

#include <array>
#include <optional>
#include <string>

namespace lintaro {

inline constexpr int LessonCount = 9;

// One task of a lesson: a BASIC statement, the line that sets up its input
// (where the statement needs one), the question, and the exact right answer.
struct TLessonTask {
    std::string Heading;
    std::optional<std::string> Given;
    std::string Statement;
    std::string Prompt;
    std::string AnswerKey;
};

// One lesson of the tutorial with the names of the windows and cells that show it.
// All texts are UTF-8; the description is an RTF document (7-bit text with \'xx escapes).
struct TLesson {
    int Number = 0;  // 1..9, button order
    std::string FunctionName;
    std::string Caption;
    std::string ButtonName;
    std::string WindowClass;
    std::string WindowName;
    std::string GradeCellName;
    bool HasCodesButton = false;
    std::array<TLessonTask, 3> Tasks;

    // Written on each call rather than kept: only the lesson's window needs it,
    // once, when that window is built.
    std::string Description() const;
};

}  // namespace lintaro
