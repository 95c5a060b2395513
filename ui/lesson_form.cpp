/*
 * Turns a catalogue record into a lesson window and, when that window closes, turns the typed
 * answers into a grade. The constructor finds the record by the window's class name and hands over
 * a list of building slices, which create the controls from two slot tables and then link them.
 * Closing sends the three answers to the shared grader and afterwards has the main window announce
 * the result. Grading must therefore be set before a window is constructed, and Form1 must exist
 * when one closes.
 */
#include "ui/lesson_form.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/lesson_catalog.h"
#include "ui/grading.h"
#include "ui/text.h"
#include "ui/unit1.h"
#include "ui/unit9.h"

namespace lintaro::ui {

using namespace lintaro::platform;

namespace {

// The class name without its namespace, as the catalogue spells it.
const TLesson& LessonOfWindowClass(const QMetaObject& windowClass) {
    std::string_view name = windowClass.className();
    // For "lintaro::ui::TLessonForm" rfind gives 12, so 13 characters go and "TLessonForm" is
    // left. Without a colon npos + 1 wraps round to 0 and the name stays whole.
    name.remove_prefix(name.rfind(':') + 1);
    for (const TLesson& lesson : LessonCatalog())
        if (lesson.WindowClass == name) return lesson;
    throw std::logic_error("no lesson is shown in a window of class " + std::string(name));
}

enum class TTaskLine { Heading, Given, Statement, Prompt };

// One row of a task band: which text of which task it shows, where, in which colour.
struct TLineSlot {
    // A pointer to member, so one table serves every window: this->*Member picks the field of the
    // window being built.
    TBuilt<TLabel> TLessonForm::*Member;
    const char* Name;
    int Task;  // 0..2
    TTaskLine Line;
    int Left, Top;
    // A reference, so the colour must live as long as the table; it is read when the label's font
    // is made.
    const TColor& Color;
};

// In task order: each task's lines are one building slice.
const TLineSlot LineSlots[] = {
    {&TLessonForm::Label1, "Label1", 0, TTaskLine::Heading, 16, 120, clNavy},
    {&TLessonForm::Label12, "Label12", 0, TTaskLine::Given, 24, 136, clWindowText},
    {&TLessonForm::Label2, "Label2", 0, TTaskLine::Statement, 24, 152, clWindowText},
    {&TLessonForm::Label3, "Label3", 0, TTaskLine::Prompt, 24, 168, clWindowText},
    {&TLessonForm::Label4, "Label4", 1, TTaskLine::Heading, 16, 208, clNavy},
    {&TLessonForm::Label5, "Label5", 1, TTaskLine::Given, 24, 224, clBlack},
    {&TLessonForm::Label6, "Label6", 1, TTaskLine::Statement, 24, 240, clBlack},
    {&TLessonForm::Label7, "Label7", 1, TTaskLine::Prompt, 24, 256, clBlack},
    {&TLessonForm::Label8, "Label8", 2, TTaskLine::Heading, 16, 296, clNavy},
    {&TLessonForm::Label9, "Label9", 2, TTaskLine::Given, 24, 312, clWindowText},
    {&TLessonForm::Label10, "Label10", 2, TTaskLine::Statement, 24, 328, clWindowText},
    {&TLessonForm::Label11, "Label11", 2, TTaskLine::Prompt, 24, 344, clWindowText},
};

// Equals the step between the tops of a task's rows (120, 136, 152, 168), so the lines touch
// without overlapping.
constexpr int LineHeight = 16;

struct TAnswerSlot {
    TBuilt<TEdit> TLessonForm::*Member;
    const char* Name;
    TBounds Bounds;
};

// Indexed directly by task number, so the entries must stay in task order.
const TAnswerSlot AnswerSlots[] = {
    {&TLessonForm::Edit1, "Edit1", {265, 164, 121, 24}},
    {&TLessonForm::Edit2, "Edit2", {265, 254, 121, 24}},
    {&TLessonForm::Edit3, "Edit3", {264, 341, 121, 24}},
};

// Returns a pointer into the task, not a copy, so it is good only while the task lives. Null means
// the task has no given line, and the caller then makes no label.
const std::string* LineText(const TLessonTask& task, TTaskLine line) {
    switch (line) {
        case TTaskLine::Heading: return &task.Heading;
        case TTaskLine::Given: return task.Given ? &*task.Given : nullptr;
        case TTaskLine::Statement: return &task.Statement;
        case TTaskLine::Prompt: return &task.Prompt;
    }
    // Reached only by a value outside the enumeration.
    return nullptr;
}

TFont TaskFont(const TColor& color) {
    return TFont{.PixelHeight = 13, .Color = color};
}

// An answer box that a screen reader names after its task.
TEdit* AnswerBox(QWidget* client, const QString& name, TBounds bounds, const TLessonTask& task) {
    auto* edit = new TEdit(client, name, bounds, TaskFont(clWindowText));
    // A screen reader speaks the name, then the description: the whole task is
    // heard. No label is its buddy: a reader would speak the label in its place.
    edit->setAccessibleName(Text(task.Heading) + QStringLiteral(": ") + Text(task.Prompt).trimmed());
    // Joined with "; ", the given line first; a task without one is described by its statement
    // alone.
    QStringList lines;
    if (task.Given) lines.append(Text(*task.Given));
    lines.append(Text(task.Statement));
    edit->setAccessibleDescription(lines.join(QStringLiteral("; ")));
    return edit;
}

}  // namespace

// The lookup runs before the delegated constructor starts, so an unknown class throws before the
// form base is built.
TLessonForm::TLessonForm(const QMetaObject& windowClass)
    : TLessonForm(LessonOfWindowClass(windowClass)) {}

// Lesson_ refers to the catalogue's own record, which must outlive the window. LessonWindow also
// recognises a window by that record's address, so a copy here would break its search.
TLessonForm::TLessonForm(const TLesson& lesson) : TForm(Text(lesson.WindowName)), Lesson_(lesson) {
    SetCaption(Text(Lesson_.Caption));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poDesktopCenter);
    SetClientSize(492, 373);
    OnClose = [this](TForm* sender, TCloseAction& action) { FormClose(sender, action); };
    // Done in the constructor itself rather than in a slice, so it does not wait for the controls.
    Grading->Grader.ResetGrade(Lesson_.Number);
    // ConnectControls has to stay last: it uses all three boxes and the labels that the earlier
    // slices store in the members.
    BuildInSlices({
        [this] { BuildDescription(); },
        [this] { BuildTaskLines(0); },
        [this] { BuildTaskLines(1); },
        [this] { BuildTaskLines(2); },
        [this] { BuildAnswerBox(0); },
        [this] { BuildAnswerBox(1); },
        [this] { BuildAnswerBox(2); },
        [this] { ConnectControls(); },
    });
}

void TLessonForm::BuildDescription() {
    QWidget* client = ClientArea();
    Bevel1 = new TBevel(client, QStringLiteral("Bevel1"), {8, 8, 481, 97}, TBevelStyle::bsRaised);
    // Bevel2 to Bevel4 frame one task each: this one covers y 112 to 192, around the first task's
    // lines at 120 to 183. Moving a task means changing its bevel, its line slots and its answer
    // slot together.
    Bevel2 = new TBevel(client, QStringLiteral("Bevel2"), {8, 112, 481, 81}, TBevelStyle::bsLowered);
    Bevel3 = new TBevel(client, QStringLiteral("Bevel3"), {8, 200, 481, 81}, TBevelStyle::bsLowered);
    Bevel4 = new TBevel(client, QStringLiteral("Bevel4"), {9, 288, 480, 81}, TBevelStyle::bsLowered);

    RTFLabel1 = new TRTFLabel(client, "RTFLabel1", {16, 16, 465, 81});
    RTFLabel1->SetRichText(Lesson_.Description());
}

// Goes through the whole table and builds the rows of one task. A missing given line leaves its
// member null and its row blank, because the other lines keep their fixed tops.
void TLessonForm::BuildTaskLines(int task) {
    for (const TLineSlot& slot : LineSlots) {
        const std::string* text = slot.Task == task ? LineText(Lesson_.Tasks[task], slot.Line) : nullptr;
        if (!text) continue;
        this->*slot.Member = new TLabel(ClientArea(), slot.Name, {slot.Left, slot.Top, 0, LineHeight}, Text(*text),
                                        TaskFont(slot.Color));
    }
}

// The task must be 0 to 2; it indexes both the slot table and the lesson's tasks unchecked.
void TLessonForm::BuildAnswerBox(int task) {
    this->*AnswerSlots[task].Member =
        AnswerBox(ClientArea(), QLatin1String(AnswerSlots[task].Name), AnswerSlots[task].Bounds, Lesson_.Tasks[task]);
}

void TLessonForm::ConnectControls() {
    // Each call places the second control right after the first, so the chain is built from front
    // to back.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    // Each task's lines belong to its box, which a screen reader names after the task.
    TEdit* const boxes[] = {Edit1, Edit2, Edit3};
    // The null test skips given lines that were not built.
    for (const TLineSlot& slot : LineSlots)
        if (TLabel* line = this->*slot.Member) line->SetLabelFor(boxes[slot.Task]);

    // In lessons without the button, Button1 stays null and the tab chain ends at Edit3.
    if (Lesson_.HasCodesButton) {
        Button1 = new TButton(ClientArea(), "Button1", {408, 96, 75, 25}, QStringLiteral("Коды"));
        Button1->OnClick = [this] { Button1Click(); };
        setTabOrder(Edit3, Button1);
    }
}

// The answers go to the grader as typed, in UTF-8, and an untouched box gives an empty string.
// Grading comes before the announcement because AnnounceGrade speaks what the main window's cells
// show at that moment. The close action is left as the form set it.
void TLessonForm::FormClose(TForm*, TCloseAction&) {
    Grading->Grader.GradeLesson(Lesson_.Number, Edit1->text().toStdString(),
                                Edit2->text().toStdString(), Edit3->text().toStdString());
    Form1->AnnounceGrade(Lesson_.Number);
}

void TLessonForm::Button1Click() {
    Form9->ShowModal();
}

}  // namespace lintaro::ui
