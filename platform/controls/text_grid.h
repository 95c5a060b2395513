#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "platform/controls/graphics.h"
#include "platform/controls/rtf_label.h"

class QKeyEvent;

namespace lintaro::platform {

// A place in a text grid: line Row of column Column, both from 0.
struct TGridCell {
    int Row = 0;
    int Column = 0;
    bool operator==(const TGridCell&) const = default;
};

// Columns of text drawn side by side, one RTF label per column, that screen
// readers take as one table: the cell in row r, column c is line r of column
// c. It draws nothing itself; its columns are its children and draw as they
// would on its parent. It takes the focus by Tab and as a window's first
// control. The arrow keys, Home, End, Page Up and Page Down move a screen
// reader's current cell through it, as they move the cursor of a table; the
// screen shows nothing of that cell. No other key does anything in it.
class TTextGrid : public QWidget {
    Q_OBJECT
public:
    TTextGrid(QWidget* parent, const QString& name, TBounds bounds);

    // A column at bounds inside the grid, reading rtf, headed for a screen
    // reader by header (what its cells are; not drawn).
    TRTFLabel* AddColumn(const QString& name, TBounds bounds, std::string rtf, const QString& header);
    const QList<TRTFLabel*>& Columns() const { return Columns_; }
    QString Header(int column) const { return Headers_.value(column); }
    // The most lines any column has.
    int RowCount() const;
    // The cell the keys have moved to since the grid was last shown; none before the first key.
    std::optional<TGridCell> CurrentCell() const { return Current_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Where key takes the current cell; nothing for a key that does not move it.
    std::optional<TGridCell> CellAfter(const QKeyEvent& key) const;

    QList<TRTFLabel*> Columns_;
    QStringList Headers_;
    std::optional<TGridCell> Current_;
};

}  // namespace lintaro::platform
