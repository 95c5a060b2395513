/*
 * Builds the main window and keeps its grade cells in step with the grade board. One table ties
 * each lesson's button, grade cell and click handler together, and building, opening and
 * announcing all go through it. A click shows the lesson's window, disables the button and tells
 * the board. Grades come back through an observer that copies the board's text into the cells. The
 * shell must set Grading before constructing this window, and the board must outlive it or Grading
 * be null by then.
 */
#include "ui/unit1.h"

#include <QIcon>

#include "core/lesson_catalog.h"
#include "platform/startup/application.h"
#include "ui/grading.h"
#include "ui/lesson_form.h"
#include "ui/lesson_windows.h"
#include "ui/main_introduction.h"
#include "ui/program_icon.h"
#include "ui/text.h"
#include "ui/unit4.h"

namespace lintaro::ui {

using namespace lintaro::platform;

// Filled by the shell through CreateForm and set back to null when the window is destroyed.
TForm1* Form1 = nullptr;

namespace {

// One lesson's button and grade cell; lesson n is row n - 1.
struct TLessonSlot {
    TButton* TForm1::*Button;
    TStaticText* TForm1::*GradeCell;
    void (TForm1::*Click)();
    TBounds ButtonBounds;
    TBounds GradeCellBounds;
};

// Row order must match the catalogue, which BuildControls reads at the same index. The rows run
// down the columns: lessons 1 to 3 at left 80, 4 to 6 at 232, 7 to 9 at 392. A row left out would
// still compile and hold null member pointers.
const TLessonSlot LessonSlots[LessonCount] = {
    {&TForm1::Button1, &TForm1::StaticText1, &TForm1::Button1Click, {80, 192, 75, 25}, {40, 192, 25, 25}},
    {&TForm1::Button2, &TForm1::StaticText2, &TForm1::Button2Click, {80, 224, 75, 25}, {40, 224, 25, 25}},
    {&TForm1::Button3, &TForm1::StaticText3, &TForm1::Button3Click, {80, 256, 75, 25}, {40, 256, 25, 25}},
    {&TForm1::Button4, &TForm1::StaticText4, &TForm1::Button4Click, {232, 192, 75, 25}, {200, 192, 25, 25}},
    {&TForm1::Button5, &TForm1::StaticText5, &TForm1::Button5Click, {232, 224, 75, 25}, {200, 224, 25, 25}},
    {&TForm1::Button6, &TForm1::StaticText6, &TForm1::Button6Click, {232, 256, 75, 25}, {200, 256, 25, 25}},
    {&TForm1::Button7, &TForm1::StaticText7, &TForm1::Button7Click, {392, 192, 75, 25}, {360, 192, 25, 25}},
    {&TForm1::Button8, &TForm1::StaticText8, &TForm1::Button8Click, {392, 224, 75, 25}, {360, 224, 25, 25}},
    {&TForm1::Button9, &TForm1::StaticText9, &TForm1::Button9Click, {392, 256, 75, 25}, {360, 256, 25, 25}},
};

}  // namespace

// Copies the board's cells into the window's static text cells as they change.
class TForm1::TBoardView final : public TGradeBoardObserver {
public:
    // Keeps references only, so the form and the board must both outlive the view.
    TBoardView(TForm1& form, const TGradeBoard& board) : Form_(form), Board_(board) {}

    // The call carries only the lesson number, so the text is fetched from the board. Number 1
    // maps to row 0 and thus to StaticText1; numbers outside 1 to 9 would index past the table.
    void GradeCellChanged(int number) override {
        (Form_.*LessonSlots[number - 1].GradeCell)->SetCaption(Text(Board_.GradeCellText(number)));
    }
    // The average belongs to no lesson, so its cell is named directly instead of through the
    // table.
    void AverageCellChanged() override {
        Form_.StaticText10->SetCaption(Text(Board_.AverageCell()));
    }

private:
    TForm1& Form_;
    const TGradeBoard& Board_;
};

TForm1::TForm1() : TForm(QStringLiteral("Form1")) {
    SetCaption(QStringLiteral("Функции обработки символьных переменных"));
    SetBorderStyle(TBorderStyle::bsSingle);
    SetPosition(TPosition::poDesktopCenter);
    SetClientSize(492, 354);
    setWindowIcon(QIcon(ProgramIconPixmap()));
    BuildMenu();
    BuildControls(ClientArea());
    // Attached after BuildControls because a notification writes through the cell pointers that it
    // fills.
    BoardView_ = std::make_unique<TBoardView>(*this, Grading->Board);
    Grading->Board.SetObserver(BoardView_.get());
}

void TForm1::BuildMenu() {
    ActionList1 = new TActionList(this, QStringLiteral("ActionList1"));
    MainMenu1 = new TMainMenu(this, QStringLiteral("MainMenu1"));
    // The actions come first because the menu items below are made from them.
    Action1 = ActionList1->Add(QStringLiteral("Action1"), QStringLiteral("&Выход"), [this] { Action1Execute(); });
    Action2 = ActionList1->Add(QStringLiteral("Action2"), QStringLiteral("О программе..."),
                               [this] { Action2Execute(); });
    N1 = MainMenu1->AddItem(QStringLiteral("N1"), QStringLiteral("&Файл"));
    // The order of these calls is the order in the menu: About, the separator, then Exit, whatever
    // the numbers in the names suggest.
    N4 = TMainMenu::AddActionItem(N1, QStringLiteral("N4"), Action2);
    N2 = TMainMenu::AddSeparator(N1, QStringLiteral("N2"));
    N3 = TMainMenu::AddActionItem(N1, QStringLiteral("N3"), Action1);
}

void TForm1::BuildControls(QWidget* client) {
    StatusBar1 = new TStatusBar(client, QStringLiteral("StatusBar1"), {0, 335, 492, 19});
    RTFLabel1 = new TRTFLabel(client, QStringLiteral("RTFLabel1"), {8, 0, 476, 161});
    RTFLabel1->SetDocument(MainIntroductionDocument());

    const TFont gradeFont{.PixelHeight = 16};
    for (const TLessonSlot& slot : LessonSlots) {
        // The distance from the table's start is the catalogue index: the third slot gives 2,
        // which is lesson 3.
        const TLesson& lesson = LessonCatalog()[&slot - LessonSlots];
        TButton* button = new TButton(client, Text(lesson.ButtonName), slot.ButtonBounds, Text(lesson.Caption));
        // The handler pointer is copied into the lambda, which therefore does not depend on the
        // loop's reference.
        button->OnClick = [this, click = slot.Click] { (this->*click)(); };
        this->*slot.Button = button;
        TStaticText* cell = new TStaticText(client, Text(lesson.GradeCellName), slot.GradeCellBounds, gradeFont);
        // The cell shows only a grade, so the lesson's caption is added to tell the nine cells
        // apart for a screen reader.
        cell->setAccessibleName(QStringLiteral("Оценка ") + Text(lesson.Caption));
        this->*slot.GradeCell = cell;
    }
    const TFont headingFont{.PixelHeight = 13};
    Label1 = new TLabel(client, QStringLiteral("Label1"), {32, 168, 49, 16}, QStringLiteral("Оценка"), headingFont);
    Label2 = new TLabel(client, QStringLiteral("Label2"), {184, 168, 49, 16}, QStringLiteral("Оценка"), headingFont);
    Label3 = new TLabel(client, QStringLiteral("Label3"), {344, 168, 49, 16}, QStringLiteral("Оценка"), headingFont);
    Label4 = new TLabel(client, QStringLiteral("Label4"), {80, 296, 214, 24}, QStringLiteral("Средняя оценка равна  "),
                        TFont{.PixelHeight = 19, .Color = clBlack});
    StaticText10 = new TStaticText(client, QStringLiteral("StaticText10"), {320, 296, 57, 25},
                                   TFont{.PixelHeight = 19, .Color = clMaroon});
    StaticText10->setAccessibleName(QStringLiteral("Средняя оценка"));

    // Links neighbours from 1 to 2 up to 8 to 9, so Tab goes down each column before moving to the
    // next. It needs all the buttons, hence a loop of its own.
    for (int i = 1; i < LessonCount; ++i)
        setTabOrder(this->*LessonSlots[i - 1].Button, this->*LessonSlots[i].Button);
}

// BoardView_ is destroyed right after this body, so the board must let go of it first or it would
// keep a dangling observer. The shell clears Grading only after destroying the windows; the test
// covers a window destroyed later than that.
TForm1::~TForm1() {
    if (Grading) Grading->Board.SetObserver(nullptr);
}

void TForm1::Action1Execute() {
    Application->Terminate();
}

void TForm1::Action2Execute() {
    AboutBox->ShowModal();
}

// LessonWindow comes first and throws for a number outside 1 to 9, so the table is not indexed
// with a bad one. For lesson 4 the button is the one in row 3. The window is opened with Show, not
// ShowModal, so several lessons can be open together.
void TForm1::OpenLesson(int number) {
    LessonWindow(number)->Show();
    DisableControl(this->*LessonSlots[number - 1].Button);
    Grading->Board.LessonOpened();
}

// Call it after grading, since it speaks the captions as they stand. The number must be 1 to 9; it
// is not checked here.
void TForm1::AnnounceGrade(int number) {
    (this->*LessonSlots[number - 1].GradeCell)->AnnounceCaption();
    StaticText10->AnnounceCaption();
}

// The slot table stores handlers without parameters, so each one fixes its own lesson number,
// which must agree with its row.
void TForm1::Button1Click() { OpenLesson(1); }
void TForm1::Button2Click() { OpenLesson(2); }
void TForm1::Button3Click() { OpenLesson(3); }
void TForm1::Button4Click() { OpenLesson(4); }
void TForm1::Button5Click() { OpenLesson(5); }
void TForm1::Button6Click() { OpenLesson(6); }
void TForm1::Button7Click() { OpenLesson(7); }
void TForm1::Button8Click() { OpenLesson(8); }
void TForm1::Button9Click() { OpenLesson(9); }

}  // namespace lintaro::ui
