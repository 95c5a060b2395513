#include "ui/unit9.h"

#include "ui/code_table_documents.h"

namespace lintaro::ui {

using namespace lintaro::platform;

TForm9* Form9 = nullptr;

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
    // The four columns are drawn apart and read as one table, row by row.
    Table = new TTextGrid(ClientArea(), QStringLiteral("Table"), {0, 0, 146, 213});
    RTFLabel2 = Table->AddColumn(QStringLiteral("RTFLabel2"), {8, 24, 17, 193}, CodeTableColumnRtf(0));
    RTFLabel3 = Table->AddColumn(QStringLiteral("RTFLabel3"), {40, 24, 25, 193}, CodeTableColumnRtf(1));
    RTFLabel4 = Table->AddColumn(QStringLiteral("RTFLabel4"), {80, 24, 17, 193}, CodeTableColumnRtf(2));
    RTFLabel5 = Table->AddColumn(QStringLiteral("RTFLabel5"), {112, 24, 33, 193}, CodeTableColumnRtf(3));
}

}  // namespace lintaro::ui
