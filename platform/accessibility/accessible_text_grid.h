#pragma once

#include <QAccessibleWidget>
#include <vector>

#include "platform/controls/text_grid.h"

namespace lintaro::platform {

class TAccessibleGridCell;
class TAccessibleGridHeader;

// A text grid as a screen reader's table: rows of cells, each the line of a
// column that stands in that row, read and placed where it is drawn, under
// its column's header. The grid's current cell is the focused one. Nothing in
// it can be selected.
class TAccessibleTextGrid final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TAccessibleTextGrid(TTextGrid* grid);
    ~TAccessibleTextGrid() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return rowCount() * columnCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return Grid()->Header(column); }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return int(Grid()->Columns().size()); }
    int rowCount() const override { return Grid()->RowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // The grid read, and a column's header, for the table's cells.
    TTextGrid* Grid() const { return static_cast<TTextGrid*>(widget()); }
    QAccessibleInterface* HeaderOf(int column) const;

private:
    mutable std::vector<TAccessibleGridCell*> Cells_;  // made when first asked for, row by row
    mutable std::vector<TAccessibleGridHeader*> Headers_;  // likewise, one per column
};

}  // namespace lintaro::platform
