#include "platform/controls/text_grid.h"

#include <algorithm>

namespace lintaro::platform {

TTextGrid::TTextGrid(QWidget* parent, const QString& name, TBounds bounds) : QWidget(parent) {
    setObjectName(name);
    setGeometry(bounds.Rect());
    // The window's focus, where it has no other control: a screen reader
    // asked where the focus is then names the table and its size.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

TRTFLabel* TTextGrid::AddColumn(const QString& name, TBounds bounds, std::string rtf) {
    auto* column = new TRTFLabel(this, name, bounds);
    column->SetRichText(std::move(rtf));
    Columns_.append(column);
    return column;
}

int TTextGrid::RowCount() const {
    qsizetype rows = 0;
    for (const TRTFLabel* column : Columns_) rows = std::max(rows, column->PlainText().split(u'\n').size());
    return int(rows);
}

}  // namespace lintaro::platform
