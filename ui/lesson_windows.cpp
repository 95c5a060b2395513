#include "ui/lesson_windows.h"

#include <iterator>
#include <stdexcept>
#include <string>

#include "ui/unit10.h"
#include "ui/unit11.h"
#include "ui/unit12.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "ui/unit5.h"
#include "ui/unit6.h"
#include "ui/unit7.h"
#include "ui/unit8.h"

namespace lintaro::ui {

namespace {

template <auto& Reference>
TLessonForm* Read() {
    return Reference;
}

// In button order; Form9 is the code table, so the ASC, STR$ and VAL lessons are Form8, Form10, Form11.
constexpr TLessonForm* (*LessonWindows[])() = {
    &Read<Form2>, &Read<Form3>, &Read<Form4>, &Read<Form5>, &Read<Form6>,
    &Read<Form7>, &Read<Form8>, &Read<Form10>, &Read<Form11>,
};

}  // namespace

TLessonForm* LessonWindow(int number) {
    if (number < 1 || number > static_cast<int>(std::size(LessonWindows)))
        throw std::out_of_range("no lesson window " + std::to_string(number));
    return LessonWindows[number - 1]();
}

}  // namespace lintaro::ui
