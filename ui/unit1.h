#pragma once

#include <memory>

#include "platform/controls/controls.h"
#include "platform/controls/rtf_label.h"
#include "platform/forms/form.h"
#include "platform/forms/main_menu.h"

namespace lintaro::ui {

// The main window: the introduction, the nine lesson buttons with their grade
// cells, the average grade and a menu with About and Exit. It shows the grade
// board and opens each lesson once.
class TForm1 : public platform::TForm {
    Q_OBJECT
public:
    TForm1();
    // Defined in the source file, where TBoardView is complete, since unique_ptr needs the full
    // type to delete the view.
    ~TForm1() override;

    // The control pointers below are all set by the constructor, and the destructor deletes none
    // of them itself.
    platform::TActionList* ActionList1 = nullptr;
    platform::TMainMenu* MainMenu1 = nullptr;
    platform::TAction* Action1 = nullptr;
    QMenu* N1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    platform::TStatusBar* StatusBar1 = nullptr;
    platform::TRTFLabel* RTFLabel1 = nullptr;
    platform::TButton* Button1 = nullptr;
    platform::TButton* Button2 = nullptr;
    platform::TButton* Button3 = nullptr;
    platform::TButton* Button4 = nullptr;
    platform::TButton* Button5 = nullptr;
    platform::TButton* Button6 = nullptr;
    platform::TButton* Button7 = nullptr;
    platform::TButton* Button8 = nullptr;
    platform::TButton* Button9 = nullptr;
    platform::TLabel* Label1 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TLabel* Label3 = nullptr;
    platform::TStaticText* StaticText1 = nullptr;
    platform::TStaticText* StaticText2 = nullptr;
    platform::TStaticText* StaticText3 = nullptr;
    platform::TStaticText* StaticText4 = nullptr;
    platform::TStaticText* StaticText5 = nullptr;
    platform::TStaticText* StaticText6 = nullptr;
    platform::TStaticText* StaticText7 = nullptr;
    platform::TStaticText* StaticText8 = nullptr;
    platform::TStaticText* StaticText9 = nullptr;
    platform::TLabel* Label4 = nullptr;
    platform::TStaticText* StaticText10 = nullptr;
    platform::TAction* Action2 = nullptr;
    QAction* N4 = nullptr;

    void Action1Execute();
    void Button1Click();
    void Button2Click();
    void Action2Execute();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    // Tells a screen reader lesson number's grade and the average as the cells
    // show them, on every grading, whether or not the average changed.
    void AnnounceGrade(int number);

private:
    class TBoardView;
    void BuildMenu();
    void BuildControls(QWidget* client);
    void OpenLesson(int number);
    std::unique_ptr<TBoardView> BoardView_;
};

// Null until the window is created, and again once it is destroyed.
extern TForm1* Form1;

}  // namespace lintaro::ui
