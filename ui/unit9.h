#pragma once

#include "platform/controls/rtf_label.h"
#include "platform/controls/text_grid.h"
#include "platform/forms/built_control.h"
#include "platform/forms/form.h"

namespace lintaro::ui {

// The table of character codes: the letters A to Z beside their codes 65 to 90.
// Its controls are built after the main window's first paint, or when one is
// first reached.
class TForm9 : public platform::TForm {
    Q_OBJECT
public:
    TForm9();

    platform::TBuilt<platform::TRTFLabel> RTFLabel1{*this};
    platform::TBuilt<platform::TTextGrid> Table{*this};  // holds the four columns
    platform::TBuilt<platform::TRTFLabel> RTFLabel2{*this};
    platform::TBuilt<platform::TRTFLabel> RTFLabel3{*this};
    platform::TBuilt<platform::TRTFLabel> RTFLabel4{*this};
    platform::TBuilt<platform::TRTFLabel> RTFLabel5{*this};

private:
    // The building slices, in the order the controls are created.
    void BuildTitle();
    void BuildColumn(int column);  // the first also makes the table
};

extern TForm9* Form9;

}  // namespace lintaro::ui
