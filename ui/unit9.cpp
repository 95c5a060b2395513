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
    BuildInSlices({
        [this] { BuildTitle(); },
        [this] { BuildColumn(0); },
        [this] { BuildColumn(1); },
        [this] { BuildColumn(2); },
        [this] { BuildColumn(3); },
    });
}

namespace {

struct TColumnSlot {
    TBuilt<TRTFLabel> TForm9::*Member;
    const char* Name;
    TBounds Bounds;
    const char* Header;  // what a screen reader says the column holds; not drawn
};

const TColumnSlot ColumnSlots[] = {
    {&TForm9::RTFLabel2, "RTFLabel2", {8, 24, 17, 193}, "Буква"},
    {&TForm9::RTFLabel3, "RTFLabel3", {40, 24, 25, 193}, "Код"},
    {&TForm9::RTFLabel4, "RTFLabel4", {80, 24, 17, 193}, "Буква"},
    {&TForm9::RTFLabel5, "RTFLabel5", {112, 24, 33, 193}, "Код"},
};

}  // namespace

void TForm9::BuildTitle() {
    RTFLabel1 = new TRTFLabel(ClientArea(), QStringLiteral("RTFLabel1"), {0, 0, 145, 17});
    RTFLabel1->SetRichText(CodeTableTitleRtf());
}

void TForm9::BuildColumn(int column) {
    // The four columns are drawn apart and read as one table, row by row.
    if (column == 0) {
        Table = new TTextGrid(ClientArea(), QStringLiteral("Table"), {0, 0, 146, 213});
        // Named by the title above it: a reader takes a table with neither a
        // name nor headers for layout, and says nothing of it or its size.
        Table->setAccessibleName(QStringLiteral("Коды символов"));
    }
    const TColumnSlot& slot = ColumnSlots[column];
    this->*slot.Member = Table->AddColumn(QLatin1String(slot.Name), slot.Bounds, CodeTableColumnRtf(column),
                                          QString::fromUtf8(slot.Header));
}

}  // namespace lintaro::ui
