/*
 * Draws a complete window from one widget and reports clicks on its painted buttons. The
 * constructor lays the introduction out once into Introduction_, already in window coordinates,
 * and paintEvent only draws those layouts. ButtonRect serves both painting and hit testing, so a
 * click matches what is on screen. Client positions are moved down by MenuHeight, since the menu
 * strip is part of the same widget.
 */
#include "main_window_painting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>

#include "core/lesson_catalog.h"
#include "ui/main_introduction.h"

namespace {

constexpr int MenuHeight = 19;
// Already in window coordinates, unlike ClientButtonRect, so it must not be translated again.
constexpr QRect IntroductionArea(8, MenuHeight, 476, 161);
const QColor Face(0xd4, 0xd0, 0xc8);

// Lesson n's button, in the client area below the menu bar: three columns of three.
QRect ClientButtonRect(int number) {
    static constexpr int Lefts[] = {80, 232, 392};
    // Numbers run down each column: 5 gives index 4, column 1, row 1, so the button is at (232,
    // 224). A number outside 1 to 9 would index past Lefts or misplace the button.
    const int index = number - 1;
    return {Lefts[index / 3], 192 + 32 * (index % 3), 75, 25};
}

QFont SansSerif(int pixelHeight) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelHeight);
    return font;
}

// The installed faces the document's names come out as, named directly: a name
// that fontconfig must resolve through its aliases costs a slow query per face.
QFont FontOf(const lintaro::rtf::TFormat& format) {
    // A format may have no font at all; it then falls to the serif face.
    const bool sans = format.Font && format.Font->Name == "Arial";
    QFont font(sans ? QStringLiteral("Liberation Sans") : QStringLiteral("Liberation Serif"));
    // Integer arithmetic truncates: 20 half points (10 pt) give 13 pixels, not 13.33.
    font.setPixelSize(format.SizeHalfPoints * 2 / 3);  // half points at 96 dpi
    font.setBold(format.Bold);
    font.setItalic(format.Italic);
    font.setUnderline(format.Underline);
    return font;
}

}  // namespace

TMainWindowPainting::TMainWindowPainting() {
    // The size is fixed because the positions are absolute and nothing is laid out again on a
    // resize.
    setFixedSize(492, MenuHeight + 354);
    setWindowTitle(QStringLiteral("Функции обработки символьных переменных"));
    LayOutIntroduction();
}

TMainWindowPainting::~TMainWindowPainting() = default;

QRect TMainWindowPainting::ButtonRect(int number) const {
    return ClientButtonRect(number).translated(0, MenuHeight);
}

// Blank runs take the format of the run after them, and an empty paragraph's
// height is read from a face already drawn, copied at its size: neither needs
// a face of its own, which would be looked up through fontconfig for no ink.
void TMainWindowPainting::LayOutIntroduction() {
    // Runs on through all paragraphs, so each line is placed below the last one laid out,
    // whichever paragraph that was in.
    qreal top = IntroductionArea.top();
    QRawFont drawnFace;
    for (const lintaro::rtf::TParagraph& paragraph : lintaro::ui::MainIntroductionDocument().Paragraphs) {
        if (paragraph.Runs.empty()) {
            // A copy, so that setting its size leaves drawnFace as it was for later empty
            // paragraphs.
            QRawFont face = drawnFace;
            face.setPixelSize(paragraph.MarkFormat.SizeHalfPoints * 2 / 3);
            top += qRound(face.ascent()) + qRound(face.descent());
            continue;
        }
        QString text, blanks;
        QList<QTextLayout::FormatRange> ranges;
        for (const lintaro::rtf::TRun& run : paragraph.Runs) {
            const QString runText = QString::fromStdString(run.Text);
            if (runText.trimmed().isEmpty()) {
                blanks += runText;
                continue;
            }
            // The range starts at the end of text, before the pending blanks are appended, and so
            // covers them. With 5 characters in text, 3 blanks and a run of 4, it starts at 5 and
            // is 7 long, and the next range follows without a gap.
            QTextLayout::FormatRange range{int(text.size()), int(blanks.size() + runText.size()), {}};
            range.format.setFont(FontOf(run.Format));
            // A run without a colour is drawn in the painter's pen, which paintEvent sets to
            // black.
            if (run.Format.Color)
                range.format.setForeground(QColor(run.Format.Color->Red, run.Format.Color->Green, run.Format.Color->Blue));
            ranges.append(range);
            text += blanks + runText;
            blanks.clear();
        }
        // A paragraph of nothing but blanks has no range, and the front() and back() below need
        // one.
        if (ranges.isEmpty()) continue;
        // Trailing blanks have no later run to join, so the last range is stretched over them.
        ranges.back().length += int(blanks.size());
        text += blanks;
        auto layout = std::make_unique<QTextLayout>(text, ranges.front().format.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        if (paragraph.Alignment == lintaro::rtf::TAlignment::Center) option.setAlignment(Qt::AlignHCenter);
        if (paragraph.Alignment == lintaro::rtf::TAlignment::Justify) option.setAlignment(Qt::AlignJustify);
        layout->setTextOption(option);
        layout->setFormats(ranges);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // The width comes first: it decides which words the line takes, and the height is
            // known only after that.
            line.setLineWidth(IntroductionArea.width());
            line.setPosition(QPointF(IntroductionArea.left(), top));
            top += line.height();
        }
        layout->endLayout();
        // Kept from the first paragraph with visible text; later empty paragraphs take their
        // metrics from it.
        if (!drawnFace.isValid()) drawnFace = QRawFont::fromFont(ranges.front().format.font());
        Introduction_.push_back(std::move(layout));
    }
}

void TMainWindowPainting::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Face);
    painter.setPen(Qt::black);
    painter.setFont(SansSerif(11));
    painter.drawText(QRect(0, 0, 40, MenuHeight), Qt::AlignCenter, QStringLiteral("Файл"));
    // The clip cuts off introduction lines that run below the area; restore lifts it, or the
    // buttons would not show.
    painter.save();
    painter.setClipRect(IntroductionArea);
    // The offset is zero because the lines already hold window positions.
    for (const auto& layout : Introduction_) layout->draw(&painter, QPointF());
    painter.restore();
    const auto& lessons = lintaro::LessonCatalog();
    for (const lintaro::TLesson& lesson : lessons) {
        const QRect button = ButtonRect(lesson.Number);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so a 74 by
        // 24 rectangle covers the button's 75 by 25.
        painter.drawRect(button.adjusted(0, 0, -1, -1));
        painter.drawText(button, Qt::AlignCenter, QString::fromStdString(lesson.Caption));
    }
    painter.setFont(SansSerif(13));
    // Each heading starts 48 pixels left of its button column (80, 232, 392) and sits above the
    // first row.
    for (const int left : {32, 184, 344})
        painter.drawText(QRect(left, MenuHeight + 168, 49, 16), Qt::AlignLeft, QStringLiteral("Оценка"));
    painter.setFont(SansSerif(19));
    painter.drawText(QRect(80, MenuHeight + 296, 214, 24), Qt::AlignLeft, QStringLiteral("Средняя оценка равна  "));
}

void TMainWindowPainting::mouseReleaseEvent(QMouseEvent* event) {
    // Only the release point counts, not where the press began. The rectangles do not overlap, so
    // at most one number is reported, and an unset OnButton is skipped because calling an empty
    // std::function throws.
    for (int number = 1; number <= lintaro::LessonCount; ++number)
        if (ButtonRect(number).contains(event->position().toPoint()) && OnButton) OnButton(number);
}
