#include "ui/unit9.h"

#include "ui/code_table_documents.h"

namespace lintaro::ui {

using namespace lintaro::platform;

TForm9* Form9 = nullptr;

namespace {

struct TColumnSlot {
    TRTFLabel* TForm9::*Member;
    const char* Name;
    TBounds Bounds;
};

const TColumnSlot ColumnSlots[CodeTableColumnCount] = {
    {&TForm9::RTFLabel2, "RTFLabel2", {8, 24, 17, 193}},
    {&TForm9::RTFLabel3, "RTFLabel3", {40, 24, 25, 193}},
    {&TForm9::RTFLabel4, "RTFLabel4", {80, 24, 17, 193}},
    {&TForm9::RTFLabel5, "RTFLabel5", {112, 24, 33, 193}},
};

}  // namespace

TForm9::TForm9() : TForm(QStringLiteral("Form9")) {
    SetCaption(QStringLiteral("Коды  символов"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poMainFormCenter);
    SetClientSize(146, 213);
    BuildOnFirstShow([this] { BuildControls(); });
}

void TForm9::BuildControls() {
    RTFLabel1 = new TRTFLabel(ClientArea(), QStringLiteral("RTFLabel1"), {0, 0, 145, 17});
    RTFLabel1->SetRichText(CodeTableTitleRtf());
    for (int column = 0; column < CodeTableColumnCount; ++column) {
        const TColumnSlot& slot = ColumnSlots[column];
        this->*slot.Member = new TRTFLabel(ClientArea(), slot.Name, slot.Bounds);
        (this->*slot.Member)->SetRichText(CodeTableColumnRtf(column));
    }
}

}  // namespace lintaro::ui
