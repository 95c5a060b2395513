#pragma once

#include <string>
#include <string_view>

namespace lintaro {

// "Переменная <variable> получает значение": the question of a task and the
// opening of a description's result line.
inline std::string VariableGetsValue(std::string_view variable) {
    return "Переменная " + std::string(variable) + " получает значение";
}

}  // namespace lintaro
