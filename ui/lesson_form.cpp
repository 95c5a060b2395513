#include "ui/lesson_form.h"

#include <stdexcept>
#include <string>

#include "core/lesson_catalog.h"
#include "ui/grading.h"
#include "ui/text.h"
#include "ui/unit9.h"

namespace lintaro::ui {

using namespace lintaro::platform;

namespace {

const TLesson& LessonOfWindowClass(std::string_view windowClass) {
    for (const TLesson& lesson : LessonCatalog())
        if (lesson.WindowClass == windowClass) return lesson;
    throw std::invalid_argument("no lesson has the window class " + std::string(windowClass));
}

struct TBevelSlot {
    TBevel* TLessonForm::*Member;
    const char* Name;
    TBounds Bounds;
    TBevelStyle Style;
};

const TBevelSlot BevelSlots[] = {
    {&TLessonForm::Bevel1, "Bevel1", {8, 8, 481, 97}, TBevelStyle::bsRaised},
    {&TLessonForm::Bevel2, "Bevel2", {8, 112, 481, 81}, TBevelStyle::bsLowered},
    {&TLessonForm::Bevel3, "Bevel3", {8, 200, 481, 81}, TBevelStyle::bsLowered},
    {&TLessonForm::Bevel4, "Bevel4", {9, 288, 480, 81}, TBevelStyle::bsLowered},
};

enum class TTaskLine { Heading, Given, Statement, Prompt };

// One row of a task band: which text of which task it shows, where, in which colour.
struct TLineSlot {
    TLabel* TLessonForm::*Member;
    const char* Name;
    int Task;  // 0..2
    TTaskLine Line;
    int Left, Top;
    const TColor& Color;
};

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

constexpr int LineHeight = 16;

struct TEditSlot {
    TEdit* TLessonForm::*Member;
    const char* Name;
    TBounds Bounds;
};

const TEditSlot EditSlots[] = {
    {&TLessonForm::Edit1, "Edit1", {265, 164, 121, 24}},
    {&TLessonForm::Edit2, "Edit2", {265, 254, 121, 24}},
    {&TLessonForm::Edit3, "Edit3", {264, 341, 121, 24}},
};

const std::string* LineText(const TLessonTask& task, TTaskLine line) {
    switch (line) {
        case TTaskLine::Heading: return &task.Heading;
        case TTaskLine::Given: return task.Given ? &*task.Given : nullptr;
        case TTaskLine::Statement: return &task.Statement;
        case TTaskLine::Prompt: return &task.Prompt;
    }
    return nullptr;
}

TFont TaskFont(const TColor& color) {
    return TFont{.PixelHeight = 13, .Color = color};
}

}  // namespace

TLessonForm::TLessonForm(std::string_view windowClass)
    : TLessonForm(LessonOfWindowClass(windowClass)) {}

TLessonForm::TLessonForm(const TLesson& lesson) : TForm(Text(lesson.WindowName)), Lesson_(lesson) {
    SetCaption(Text(Lesson_.Caption));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poDesktopCenter);
    SetClientSize(492, 373);
    OnClose = [this](TForm* sender, TCloseAction& action) { FormClose(sender, action); };
    Grading->Grader.ResetGrade(Lesson_.Number);
    BuildOnFirstShow([this] { BuildControls(); });
}

void TLessonForm::BuildControls() {
    QWidget* client = ClientArea();

    for (const TBevelSlot& slot : BevelSlots)
        this->*slot.Member = new TBevel(client, slot.Name, slot.Bounds, slot.Style);

    RTFLabel1 = new TRTFLabel(client, "RTFLabel1", {16, 16, 465, 81});
    RTFLabel1->SetRichText(Lesson_.Description());

    for (const TLineSlot& slot : LineSlots) {
        const std::string* text = LineText(Lesson_.Tasks[slot.Task], slot.Line);
        if (!text) continue;
        this->*slot.Member = new TLabel(client, slot.Name, {slot.Left, slot.Top, 0, LineHeight},
                                        Text(*text), TaskFont(slot.Color));
    }

    for (int task = 0; task < 3; ++task) {
        const TEditSlot& slot = EditSlots[task];
        TEdit* edit = new TEdit(client, slot.Name, slot.Bounds, TaskFont(clWindowText));
        const TLessonTask& t = Lesson_.Tasks[task];
        edit->setAccessibleName(Text(t.Heading) + QStringLiteral(": ") + Text(t.Prompt).trimmed());
        this->*slot.Member = edit;
    }
    Label3->setBuddy(Edit1);
    Label7->setBuddy(Edit2);
    Label11->setBuddy(Edit3);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);

    if (Lesson_.HasCodesButton) {
        Button1 = new TButton(client, "Button1", {408, 96, 75, 25}, QStringLiteral("Коды"));
        Button1->OnClick = [this] { Button1Click(); };
        setTabOrder(Edit3, Button1);
    }
}

void TLessonForm::FormClose(TForm*, TCloseAction&) {
    EnsureBuilt();  // a close request can reach a window that was never shown
    Grading->Grader.GradeLesson(Lesson_.Number, Edit1->text().toStdString(),
                                Edit2->text().toStdString(), Edit3->text().toStdString());
}

void TLessonForm::Button1Click() {
    Form9->ShowModal();
}

}  // namespace lintaro::ui
