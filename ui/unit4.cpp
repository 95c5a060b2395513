#include "ui/unit4.h"

#include "ui/program_icon.h"

namespace lintaro::ui {

using namespace lintaro::platform;

TAboutBox* AboutBox = nullptr;

namespace {

struct TLabelSlot {
    TLabel* TAboutBox::*Member;
    const char* Name;
    TBounds Bounds;
    const char* Caption;
    bool AutoSize;
};

const TLabelSlot LabelSlots[] = {
    {&TAboutBox::ProductName, "ProductName", {88, 16, 115, 13}, "Product Name: Lintaro", true},
    {&TAboutBox::Version, "Version", {88, 40, 56, 13}, "Version: 1.0", true},
    {&TAboutBox::Credits, "Credits", {8, 80, 225, 13}, "Made by the Lintaro developers.", true},
    {&TAboutBox::Comments, "Comments", {8, 104, 201, 17}, "Nine BASIC string functions, in Russian.", false},
};

}  // namespace

TAboutBox::TAboutBox() : TForm(QStringLiteral("AboutBox")) {
    SetCaption(QStringLiteral("About"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(298, 213);
    BuildOnFirstShow([this] { BuildControls(); });
}

void TAboutBox::BuildControls() {
    Panel1 = new TPanel(ClientArea(), QStringLiteral("Panel1"), {8, 8, 281, 161}, TBevelStyle::bsLowered,
                        TBevelStyle::bsRaised);
    ProgramIcon = new TImage(Panel1, QStringLiteral("ProgramIcon"), {8, 8, 65, 57}, ProgramIconPixmap());
    for (const TLabelSlot& slot : LabelSlots)
        this->*slot.Member = new TLabel(Panel1, slot.Name, slot.Bounds, slot.Caption, TFont{}, slot.AutoSize);
    Comments->setWordWrap(true);

    OKButton = new TButton(ClientArea(), QStringLiteral("OKButton"), {111, 180, 75, 25}, QStringLiteral("OK"));
    OKButton->SetDefault(true);
    OKButton->SetModalResult(mrOk);
}

}  // namespace lintaro::ui
