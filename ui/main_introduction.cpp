/*
 * Composes the main window's introduction as a rich text document, a centred heading, two empty
 * lines and one paragraph, and writes it out as RTF on request.
 */
#include "ui/main_introduction.h"

#include "core/document_palette.h"
#include "core/rtf_fonts.h"
#include "rtf/writer.h"

namespace lintaro::ui {

using rtf::TAlignment;
using rtf::TFormat;

rtf::TDocument MainIntroductionDocument() {
    const TFormat heading{
        .Font = TimesNewRomanCyr, .SizeHalfPoints = 32, .Bold = true, .Underline = true, .Color = palette::Blue};
    // The empty paragraphs have no text to give them a height, so their own format does: the
    // heading's style at 18 half-points, which is 9 points.
    TFormat spacer = heading;
    spacer.SizeHalfPoints = 18;
    const TFormat bodyIndent{.Font = TimesNewRomanCyr, .SizeHalfPoints = 24, .Color = palette::SkyBlue};
    TFormat body = bodyIndent;
    // The paragraph's leading blanks stay at 12 points while its text is set at 14.
    body.SizeHalfPoints = 28;
    const TFormat bodyMark{.Font = ArialFont, .SizeHalfPoints = 28, .Color = palette::Blue};
    return {{
        {TAlignment::Center, {{"ФУНКЦИИ  ОБРАБОТКИ  СИМВОЛЬНЫХ ПЕРЕМЕННЫХ", heading}}, heading},
        {TAlignment::Center, {}, spacer},
        {TAlignment::Center, {}, spacer},
        {TAlignment::Left,
         {{"    ", bodyIndent},
          {"  Для переменных символьного типа существует набор функций,     аналогичных    "
           "функциям      для     обработки  числовых  данных. Это следующие функции:",
           body}},
         bodyMark},
    }};
}

std::string MainIntroductionRtf() { return rtf::WriteRtf(MainIntroductionDocument()); }

}  // namespace lintaro::ui
