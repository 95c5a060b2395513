#pragma once

#include <QList>
#include <QWidget>

#include "platform/controls/graphics.h"
#include "platform/controls/rtf_label.h"

namespace lintaro::platform {

// Columns of text drawn side by side, one RTF label per column, that screen
// readers take as one table: the cell in row r, column c is line r of column
// c. It draws nothing itself; its columns are its children and draw as they
// would on its parent. It takes the focus by Tab and as a window's first control,
// and no key does anything in it.
class TTextGrid : public QWidget {
    Q_OBJECT
public:
    TTextGrid(QWidget* parent, const QString& name, TBounds bounds);

    // A column at bounds inside the grid, reading rtf.
    TRTFLabel* AddColumn(const QString& name, TBounds bounds, std::string rtf);
    const QList<TRTFLabel*>& Columns() const { return Columns_; }
    // The most lines any column has.
    int RowCount() const;

private:
    QList<TRTFLabel*> Columns_;
};

}  // namespace lintaro::platform
