#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace lintaro::ui {

// The About box: the program's picture, name, version, a credit and a remark,
// closed with its OK button. Its controls are built at its first showing.
class TAboutBox : public platform::TForm {
    Q_OBJECT
public:
    TAboutBox();

    platform::TPanel* Panel1 = nullptr;
    platform::TImage* ProgramIcon = nullptr;
    platform::TLabel* ProductName = nullptr;
    platform::TLabel* Version = nullptr;
    platform::TLabel* Credits = nullptr;
    platform::TLabel* Comments = nullptr;
    platform::TButton* OKButton = nullptr;

private:
    void BuildControls();  // at the first showing
};

extern TAboutBox* AboutBox;

}  // namespace lintaro::ui
