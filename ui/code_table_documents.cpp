#include "ui/code_table_documents.h"

#include <stdexcept>

#include "ui/document_fonts.h"

namespace lintaro::ui {

namespace {

struct TColumn {
    int FirstCode;
    bool ShowsLetters;  // the characters themselves, else their codes
};

constexpr TColumn Columns[CodeTableColumnCount] = {
    {'A', true},
    {'A', false},
    {'A' + CodeTableRowCount, true},
    {'A' + CodeTableRowCount, false},
};

}  // namespace

std::string CodeTableTitleRtf() {
    const TRtfFormat title{ArialFont, 10, true, true, false, TRtfColor{0, 128, 64}};
    const TRtfFormat plain{ArialFont, 8, false, false, false, std::nullopt};
    return WriteRtf({
        {TRtfAlignment::Center, {{"Коды символов", title}}, title},
        {TRtfAlignment::Left, {}, plain},
    });
}

std::string CodeTableColumnRtf(int column) {
    if (column < 0 || column >= CodeTableColumnCount) throw std::out_of_range("code table column");
    const TColumn& c = Columns[column];
    const TRtfFormat entry{ArialFont, 8, true, false, false, std::nullopt};
    std::vector<TRtfParagraph> rows;
    for (int code = c.FirstCode; code < c.FirstCode + CodeTableRowCount; ++code) {
        std::string text = c.ShowsLetters ? std::string(1, static_cast<char>(code)) : std::to_string(code);
        rows.push_back({TRtfAlignment::Left, {{std::move(text), entry}}, entry});
    }
    return WriteRtf(rows);
}

}  // namespace lintaro::ui
