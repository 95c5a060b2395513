/*
 * Presents the text grid to a screen reader as a table of cells. The table makes a cell or header
 * when it is first asked for, registers it with Qt's accessibility cache and returns the same
 * pointer from then on, until its destructor deletes them. Cells are the table's children,
 * numbered row by row, while a header is reached through HeaderOf, as columnHeaderCells does. Each
 * cell cuts one line out of its column's label and converts between offsets in that line and
 * offsets in the label's whole text.
 */
#include "platform/accessibility/accessible_text_grid.h"

#include "platform/accessibility/text_boundaries.h"

namespace lintaro::platform {

// A part of the table with no children and no object of its own: a cell or a header.
class TAccessibleGridPart : public QAccessibleInterface {
public:
    explicit TAccessibleGridPart(TAccessibleTextGrid* table) : Table_(table) {}

    // A part is valid just as long as its table is, since it works through the table's widget.
    bool isValid() const override { return Table_->isValid(); }
    // With no object to look a part up by, Qt cannot find or make its interface itself, so the
    // table creates and registers it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Table_->window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return Table_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // Not owned. The table deletes its parts in its own destructor, so the pointer does not
    // outlive it.
    TAccessibleTextGrid* Table_;
};

// A column's header: what its cells are, for a screen reader to say beside a
// cell. It is not drawn, so it has no place on the screen and is no child of
// the table: flat review reads only what is drawn.
class TAccessibleGridHeader final : public TAccessibleGridPart {
public:
    TAccessibleGridHeader(TAccessibleTextGrid* table, int column) : TAccessibleGridPart(table), Column_(column) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? Table_->Grid()->Header(Column_) : QString();
    }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    int Column_;
};

// One cell: a line of one column, as read-only text that reports where each
// of its characters is drawn.
class TAccessibleGridCell final : public TAccessibleGridPart,
                                  public QAccessibleTableCellInterface,
                                  public TReadOnlyTextInterface {
public:
    // A column's text is read when the column is made and does not change.
    TAccessibleGridCell(TAccessibleTextGrid* table, TRTFLabel* column, int row, int columnIndex)
        : TAccessibleGridPart(table), Column_(column), Row_(row), ColumnIndex_(columnIndex) {
        const QStringList lines = column->PlainText().split(u'\n');
        // Adds up the lines above, plus one for each newline. In "10\n200\n3", row 2 starts at (2
        // + 1) + (3 + 1) = 7.
        for (int above = 0; above < row && above < lines.size(); ++above) LineStart_ += int(lines[above].size()) + 1;
        // A column with fewer lines than the row asks for gives an empty cell, not an error.
        Line_ = lines.value(row);
    }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name || t == QAccessible::Value ? Line_ : QString();
    }
    // Unites the boxes of the characters, in screen coordinates. An empty cell gets an empty
    // rectangle, so childAt cannot hit it.
    QRect rect() const override {
        QRect box;
        for (int offset = 0; offset < Line_.size(); ++offset) box |= characterRect(offset);
        return box;
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !Column_->isVisible();
        // The keys move the focus from cell to cell while the grid has it.
        state.focusable = true;
        state.focused = Table_->Grid()->hasFocus() &&
                        Table_->Grid()->CurrentCell() == TGridCell{.Row = Row_, .Column = ColumnIndex_};
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The caller turns the void pointer straight back into the interface it asked for, so each
        // cast must yield that base's address; a plain this could point elsewhere in the object.
        if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {Table_->HeaderOf(ColumnIndex_)}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return ColumnIndex_; }
    int rowIndex() const override { return Row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return Table_; }

    QString text(int start, int end) const override { return Line_.mid(start, end - start); }
    int characterCount() const override { return int(Line_.size()); }
    QRect characterRect(int offset) const override {
        // Without this check an offset past the line would reach the newline or the characters of
        // the next row, which lie in the same label.
        if (offset < 0 || offset >= Line_.size()) return {};
        const QRect box = Column_->CharacterRect(LineStart_ + offset);
        return box.isEmpty() ? QRect() : box.translated(Column_->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        // The label answers for its whole text, so a point on another row falls outside this line:
        // with LineStart_ 7, label offset 4 becomes -3 and is reported as -1.
        const int offset = Column_->OffsetAt(Column_->mapFromGlobal(point)) - LineStart_;
        return offset >= 0 && offset < Line_.size() ? offset : -1;
    }

private:
    TRTFLabel* Column_;
    int Row_, ColumnIndex_;
    QString Line_;       // the cell's text: the column's line in this row
    int LineStart_ = 0;  // where that line begins in the column's text
};

TAccessibleTextGrid::TAccessibleTextGrid(TTextGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

// Deleting through the id also takes a part out of Qt's cache, which would otherwise keep
// interfaces pointing at a destroyed table. Slots never asked for are still null and are skipped.
TAccessibleTextGrid::~TAccessibleTextGrid() {
    for (TAccessibleGridCell* cell : Cells_)
        if (cell) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
    for (TAccessibleGridHeader* header : Headers_)
        if (header) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(header));
}

QAccessibleInterface* TAccessibleTextGrid::HeaderOf(int column) const {
    if (column < 0 || column >= columnCount()) return nullptr;
    // Grows only as far as needed: asking for column 2 first makes three slots, with 0 and 1 null
    // until they are wanted.
    if (Headers_.size() <= size_t(column)) Headers_.resize(size_t(column) + 1, nullptr);
    if (!Headers_[size_t(column)]) {
        Headers_[size_t(column)] = new TAccessibleGridHeader(const_cast<TAccessibleTextGrid*>(this), column);
        QAccessible::registerAccessibleInterface(Headers_[size_t(column)]);
    }
    return Headers_[size_t(column)];
}

void* TAccessibleTextGrid::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* TAccessibleTextGrid::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    // Row-major, as child() undoes it: with 3 columns, row 2, column 1 is slot 7, and 7 / 3 and 7
    // % 3 give 2 and 1 again. The slots hold good only while the column count stays the same.
    const size_t index = size_t(row * columnCount() + column);
    if (Cells_.size() <= index) Cells_.resize(index + 1, nullptr);
    if (!Cells_[index]) {
        Cells_[index] = new TAccessibleGridCell(const_cast<TAccessibleTextGrid*>(this), Grid()->Columns()[column],
                                                row, column);
        QAccessible::registerAccessibleInterface(Cells_[index]);
    }
    return Cells_[index];
}

QAccessibleInterface* TAccessibleTextGrid::child(int index) const {
    // A table without columns has no children, and the test also keeps the division from being by
    // zero. Indexes out of range are turned away by cellAt.
    return columnCount() ? cellAt(index / columnCount(), index % columnCount()) : nullptr;
}

int TAccessibleTextGrid::indexOfChild(const QAccessibleInterface* child) const {
    // Searches the cells made so far and creates none; a cell that was handed out is already here.
    // A header is not found and gives -1.
    for (size_t index = 0; index < Cells_.size(); ++index)
        if (Cells_[index] == child) return int(index);
    return -1;
}

QAccessibleInterface* TAccessibleTextGrid::childAt(int x, int y) const {
    // Takes x and y on the screen, as the cells' rectangles are. The search goes through child(),
    // so it makes the cells it passes that did not exist yet.
    for (int index = 0; index < childCount(); ++index)
        if (child(index)->rect().contains(x, y)) return child(index);
    return nullptr;
}

}  // namespace lintaro::platform
