#pragma once

#include "platform/form.h"
#include "platform/rtf_label.h"
#include "platform/text_grid.h"

namespace lintaro::ui {

// The table of character codes: the letters A to Z beside their codes 65 to 90.
// Its controls are built at its first showing.
class TForm9 : public platform::TForm {
    Q_OBJECT
public:
    TForm9();

    platform::TRTFLabel* RTFLabel1 = nullptr;
    platform::TTextGrid* Table = nullptr;  // holds the four columns
    platform::TRTFLabel* RTFLabel2 = nullptr;
    platform::TRTFLabel* RTFLabel3 = nullptr;
    platform::TRTFLabel* RTFLabel4 = nullptr;
    platform::TRTFLabel* RTFLabel5 = nullptr;

private:
    void BuildControls();  // at the first showing
};

extern TForm9* Form9;

}  // namespace lintaro::ui
