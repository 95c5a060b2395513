#pragma once

#include "core/lesson.h"
#include "platform/controls/controls.h"
#include "platform/controls/rtf_label.h"
#include "platform/forms/built_control.h"
#include "platform/forms/form.h"

namespace lintaro::ui {

// A lesson window: the lesson's description and its three tasks with an answer
// box each, built from the lesson's catalogue record. Closing it grades the
// lesson from the three answers and hides it. The nine lesson classes differ
// only in the lesson they name. Its controls are built in slices after the
// main window's first paint, or when one is first reached.
class TLessonForm : public platform::TForm {
    Q_OBJECT
public:

    platform::TBuilt<platform::TBevel> Bevel1{*this};
    platform::TBuilt<platform::TBevel> Bevel2{*this};
    platform::TBuilt<platform::TBevel> Bevel3{*this};
    platform::TBuilt<platform::TBevel> Bevel4{*this};
    platform::TBuilt<platform::TRTFLabel> RTFLabel1{*this};
    platform::TBuilt<platform::TLabel> Label1{*this};
    platform::TBuilt<platform::TLabel> Label2{*this};
    platform::TBuilt<platform::TLabel> Label3{*this};
    platform::TBuilt<platform::TEdit> Edit1{*this};
    platform::TBuilt<platform::TLabel> Label4{*this};
    platform::TBuilt<platform::TLabel> Label5{*this};  // null where task 2 has no given line
    platform::TBuilt<platform::TLabel> Label6{*this};
    platform::TBuilt<platform::TLabel> Label7{*this};
    platform::TBuilt<platform::TEdit> Edit2{*this};
    platform::TBuilt<platform::TLabel> Label8{*this};
    platform::TBuilt<platform::TLabel> Label9{*this};  // null where task 3 has no given line
    platform::TBuilt<platform::TLabel> Label10{*this};
    platform::TBuilt<platform::TLabel> Label11{*this};
    platform::TBuilt<platform::TEdit> Edit3{*this};
    platform::TBuilt<platform::TLabel> Label12{*this};  // null where task 1 has no given line
    platform::TBuilt<platform::TButton> Button1{*this};  // "Коды", only where the lesson has it

    void FormClose(platform::TForm* Sender, platform::TCloseAction& Action);
    void Button1Click();

    const TLesson& Lesson() const { return Lesson_; }

protected:
    // Shows the lesson the catalogue names windowClass for; a lesson class passes
    // its own staticMetaObject. Throws std::logic_error when no lesson names it.
    explicit TLessonForm(const QMetaObject& windowClass);

private:
    explicit TLessonForm(const TLesson& lesson);
    // The building slices, in the order the controls are created.
    void BuildDescription();
    void BuildTaskLines(int task);
    void BuildAnswerBox(int task);
    void ConnectControls();  // tab order, each task's lines to its box, the codes button
    const TLesson& Lesson_;
};

}  // namespace lintaro::ui
