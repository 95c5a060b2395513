#pragma once

#include "core/lesson.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/rtf_label.h"

namespace lintaro::ui {

// A lesson window: the lesson's description and its three tasks with an answer
// box each, built from the lesson's catalogue record. Closing it grades the
// lesson from the three answers and hides it. The nine lesson classes differ
// only in the lesson they name. Its controls are built at its first showing
// (null until then; EnsureBuilt builds them sooner).
class TLessonForm : public platform::TForm {
    Q_OBJECT
public:

    platform::TBevel* Bevel1 = nullptr;
    platform::TBevel* Bevel2 = nullptr;
    platform::TBevel* Bevel3 = nullptr;
    platform::TBevel* Bevel4 = nullptr;
    platform::TRTFLabel* RTFLabel1 = nullptr;
    platform::TLabel* Label1 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TLabel* Label3 = nullptr;
    platform::TEdit* Edit1 = nullptr;
    platform::TLabel* Label4 = nullptr;
    platform::TLabel* Label5 = nullptr;  // null where task 2 has no given line
    platform::TLabel* Label6 = nullptr;
    platform::TLabel* Label7 = nullptr;
    platform::TEdit* Edit2 = nullptr;
    platform::TLabel* Label8 = nullptr;
    platform::TLabel* Label9 = nullptr;  // null where task 3 has no given line
    platform::TLabel* Label10 = nullptr;
    platform::TLabel* Label11 = nullptr;
    platform::TEdit* Edit3 = nullptr;
    platform::TLabel* Label12 = nullptr;  // null where task 1 has no given line
    platform::TButton* Button1 = nullptr;  // "Коды", only where the lesson has it

    void FormClose(platform::TForm* Sender, platform::TCloseAction& Action);
    void Button1Click();

    const TLesson& Lesson() const { return Lesson_; }

protected:
    // Shows the lesson the catalogue names windowClass for; a lesson class passes
    // its own staticMetaObject. Throws std::logic_error when no lesson names it.
    explicit TLessonForm(const QMetaObject& windowClass);

private:
    explicit TLessonForm(const TLesson& lesson);
    void BuildControls();  // the description, the task bands and the answer boxes
    const TLesson& Lesson_;
};

}  // namespace lintaro::ui
