/*
 * Produces the code table's title and its four columns as rich text, each first as a document and
 * then, through WriteRtf, as a string. The columns differ only in their first code and in whether
 * they show characters or numbers, so one loop serves them all.
 */
#include "ui/code_table_documents.h"

#include <stdexcept>

#include "core/document_palette.h"
#include "core/rtf_fonts.h"
#include "rtf/writer.h"

namespace lintaro::ui {

namespace {

struct TColumn {
    int FirstCode;
    bool ShowsLetters;  // the characters themselves, else their codes
};

// With 13 rows the second pair starts at 65 + 13 = 78, the letter N, and ends at 90, Z.
constexpr TColumn Columns[CodeTableColumnCount] = {
    {'A', true},
    {'A', false},
    {'A' + CodeTableRowCount, true},
    {'A' + CodeTableRowCount, false},
};

}  // namespace

rtf::TDocument CodeTableTitleDocument() {
    const rtf::TFormat title{
        .Font = ArialFont, .SizeHalfPoints = 20, .Bold = true, .Italic = true, .Color = palette::SeaGreen};
    const rtf::TFormat plain{.Font = ArialFont, .SizeHalfPoints = 16};
    return {{
        {rtf::TAlignment::Center, {{"Коды символов", title}}, title},
        {rtf::TAlignment::Left, {}, plain},
    }};
}

std::string CodeTableTitleRtf() { return rtf::WriteRtf(CodeTableTitleDocument()); }

rtf::TDocument CodeTableColumnDocument(int column) {
    if (column < 0 || column >= CodeTableColumnCount) throw std::out_of_range("code table column");
    const TColumn& c = Columns[column];
    const rtf::TFormat entry{.Font = ArialFont, .SizeHalfPoints = 16, .Bold = true};
    rtf::TDocument rows;
    for (int code = c.FirstCode; code < c.FirstCode + CodeTableRowCount; ++code) {
        // Code 65 becomes "A" in a letter column and "65" in a code column.
        std::string text = c.ShowsLetters ? std::string(1, static_cast<char>(code)) : std::to_string(code);
        rows.Paragraphs.push_back({rtf::TAlignment::Left, {{std::move(text), entry}}, entry});
    }
    return rows;
}

std::string CodeTableColumnRtf(int column) { return rtf::WriteRtf(CodeTableColumnDocument(column)); }

}  // namespace lintaro::ui
