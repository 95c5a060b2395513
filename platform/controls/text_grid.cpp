#include "platform/controls/text_grid.h"

#include <QAccessible>
#include <QKeyEvent>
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

TRTFLabel* TTextGrid::AddColumn(const QString& name, TBounds bounds, std::string rtf, const QString& header) {
    auto* column = new TRTFLabel(this, name, bounds);
    column->SetRichText(std::move(rtf));
    Columns_.append(column);
    Headers_.append(header);
    return column;
}

int TTextGrid::RowCount() const {
    qsizetype rows = 0;
    for (const TRTFLabel* column : Columns_) rows = std::max(rows, column->PlainText().split(u'\n').size());
    return int(rows);
}

std::optional<TGridCell> TTextGrid::CellAfter(const QKeyEvent& key) const {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || RowCount() == 0 || Columns_.isEmpty())
        return std::nullopt;
    const int lastRow = RowCount() - 1, lastColumn = int(Columns_.size()) - 1;
    TGridCell cell = Current_.value_or(TGridCell{});
    switch (key.key()) {
    case Qt::Key_Up: cell.Row = std::max(cell.Row - 1, 0); break;
    case Qt::Key_Down: cell.Row = std::min(cell.Row + 1, lastRow); break;
    case Qt::Key_Left: cell.Column = std::max(cell.Column - 1, 0); break;
    case Qt::Key_Right: cell.Column = std::min(cell.Column + 1, lastColumn); break;
    // The whole grid is on the screen, so a page is all of it.
    case Qt::Key_Home: case Qt::Key_PageUp: cell.Row = 0; break;
    case Qt::Key_End: case Qt::Key_PageDown: cell.Row = lastRow; break;
    default: return std::nullopt;
    }
    // The first key that moves lands on the first cell.
    return Current_ ? cell : TGridCell{};
}

void TTextGrid::keyPressEvent(QKeyEvent* event) {
    const std::optional<TGridCell> next = CellAfter(*event);
    if (!next) return QWidget::keyPressEvent(event);
    if (next == Current_) return;
    Current_ = next;
    // A screen reader follows the focus from cell to cell, as in a table whose cursor moves.
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(next->Row * int(Columns_.size()) + next->Column);
    QAccessible::updateAccessibility(&focus);
}

void TTextGrid::hideEvent(QHideEvent* event) {
    // A window keeps nothing between showings but its place.
    Current_.reset();
    QWidget::hideEvent(event);
}

}  // namespace lintaro::platform
