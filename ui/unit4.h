#pragma once

#include "platform/controls/controls.h"
#include "platform/forms/built_control.h"
#include "platform/forms/form.h"

namespace lintaro::ui {

// The About box: the program's picture, name, version, a credit and a remark,
// closed with its OK button. Its controls are built after the main window's
// first paint, or when one is first reached.
class TAboutBox : public platform::TForm {
    Q_OBJECT
public:
    TAboutBox();

    platform::TBuilt<platform::TPanel> Panel1{*this};
    platform::TBuilt<platform::TImage> ProgramIcon{*this};
    platform::TBuilt<platform::TLabel> ProductName{*this};
    platform::TBuilt<platform::TLabel> Version{*this};
    platform::TBuilt<platform::TLabel> Credits{*this};
    platform::TBuilt<platform::TLabel> Comments{*this};
    platform::TBuilt<platform::TButton> OKButton{*this};

private:
    // The building slices, in the order the controls are created.
    void BuildPicture();
    void BuildLines();
    void BuildButton();
};

extern TAboutBox* AboutBox;

}  // namespace lintaro::ui
