#include "ui/main_introduction.h"

#include "ui/document_fonts.h"

namespace lintaro::ui {

namespace {

constexpr TRtfColor Blue{0, 0, 255};
constexpr TRtfColor Teal{0, 128, 192};

TRtfFormat Format(const TRtfFont& font, int sizePt, bool emphasised, TRtfColor color) {
    return TRtfFormat{font, sizePt, emphasised, false, emphasised, color};
}

}  // namespace

std::string MainIntroductionRtf() {
    const TRtfFormat heading = Format(TimesNewRomanCyr, 16, true, Blue);
    const TRtfFormat spacer = Format(TimesNewRomanCyr, 9, true, Blue);
    const TRtfFormat bodyIndent = Format(TimesNewRomanCyr, 12, false, Teal);
    const TRtfFormat body = Format(TimesNewRomanCyr, 14, false, Teal);
    const TRtfFormat bodyMark = Format(ArialFont, 14, false, Blue);
    return WriteRtf({
        {TRtfAlignment::Center, {{"ФУНКЦИИ  ОБРАБОТКИ  СИМВОЛЬНЫХ ПЕРЕМЕННЫХ", heading}}, heading},
        {TRtfAlignment::Center, {}, spacer},
        {TRtfAlignment::Center, {}, spacer},
        {TRtfAlignment::Left,
         {{"    ", bodyIndent},
          {"  Для переменных символьного типа существует набор функций,     аналогичных    "
           "функциям      для     обработки  числовых  данных. Это следующие функции:",
           body}},
         bodyMark},
    });
}

}  // namespace lintaro::ui
