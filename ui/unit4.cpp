#include "ui/unit4.h"

#include "ui/program_icon.h"

namespace lintaro::ui {

using namespace lintaro::platform;

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox() : TForm(QStringLiteral("AboutBox")) {
    SetCaption(QStringLiteral("About"));
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    SetClientSize(298, 213);
    BuildInSlices({[this] { BuildPicture(); }, [this] { BuildLines(); }, [this] { BuildButton(); }});
}

void TAboutBox::BuildPicture() {
    Panel1 = new TPanel(ClientArea(), QStringLiteral("Panel1"), {8, 8, 281, 161}, TBevelStyle::bsLowered,
                        TBevelStyle::bsRaised);
    ProgramIcon = new TImage(Panel1, QStringLiteral("ProgramIcon"), {8, 8, 65, 57}, ProgramIconPixmap());
}

void TAboutBox::BuildLines() {
    ProductName = new TLabel(Panel1, QStringLiteral("ProductName"), {88, 16, 115, 13},
                             QStringLiteral("Product Name: Lintaro"), TFont{});
    Version = new TLabel(Panel1, QStringLiteral("Version"), {88, 40, 56, 13}, QStringLiteral("Version: 1.0"), TFont{});
    Credits = new TLabel(Panel1, QStringLiteral("Credits"), {8, 80, 225, 13},
                         QStringLiteral("Made by the Lintaro developers."), TFont{});
    Comments = new TLabel(Panel1, QStringLiteral("Comments"), {8, 104, 201, 17},
                          QStringLiteral("Nine BASIC string functions, in Russian."), TFont{}, false);
    Comments->setWordWrap(true);
    TLabel* const described[] = {ProductName, Version, Credits, Comments};
    for (TLabel* line : described) line->SetLabelFor(this);
}

void TAboutBox::BuildButton() {
    OKButton = new TButton(ClientArea(), QStringLiteral("OKButton"), {111, 180, 75, 25}, QStringLiteral("OK"));
    OKButton->SetDefault(true);
    OKButton->SetModalResult(mrOk);
    // A screen reader opening the box reads its labels of three words or more
    // and skips the version line, and where-am-I speaks the focus alone. Told
    // as the description of OK, the box's only focus, the caption and every
    // line are heard when it opens and again when the learner asks.
    QStringList lines{Caption()};
    TLabel* const shown[] = {ProductName, Version, Credits, Comments};
    for (const TLabel* line : shown) lines.append(line->text());
    OKButton->setAccessibleDescription(lines.join(u'\n'));
}

}  // namespace lintaro::ui
