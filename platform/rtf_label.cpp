#include "platform/rtf_label.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <vector>

#include "rtf/reader.h"

namespace lintaro::platform {
namespace {

constexpr int Inset = 1;              // the text starts one pixel in from the left and top
constexpr qreal TabStopPixels = 48;  // half an inch, the word processors' default tab stop

// round(points * 96 / 72) with points = half-points / 2; never a half to round.
int PixelSize(int halfPoints) { return std::max(1, (2 * halfPoints + 1) / 3); }

Qt::Alignment AlignmentOf(rtf::TAlignment alignment) {
    switch (alignment) {
        case rtf::TAlignment::Center: return Qt::AlignHCenter;
        case rtf::TAlignment::Right: return Qt::AlignRight;
        case rtf::TAlignment::Justify: return Qt::AlignJustify;
        case rtf::TAlignment::Left: break;
    }
    return Qt::AlignLeft;
}

// The face is the font table's underlying name where it gives one: that is the
// face a "Cyr" name stands for. A run without any face keeps the label's own.
QFont FontOf(const rtf::TFormat& format, const QFont& base) {
    QFont font(base);
    if (format.Font) {
        const std::string& face = format.Font->UnderlyingName.empty() ? format.Font->Name : format.Font->UnderlyingName;
        if (!face.empty()) font.setFamily(ResolveFace(QString::fromUtf8(face.data(), qsizetype(face.size()))));
    }
    font.setPixelSize(PixelSize(format.SizeHalfPoints));
    font.setBold(format.Bold);
    font.setItalic(format.Italic);
    font.setUnderline(format.Underline);
    return font;
}

// A run with automatic colour gets no foreground: it is drawn with the
// painter's pen, the palette's window-text colour at the time of painting.
QTextCharFormat CharFormatOf(const rtf::TFormat& format, const QFont& base) {
    QTextCharFormat charFormat;
    charFormat.setFont(FontOf(format, base));
    if (format.Color) charFormat.setForeground(QColor(format.Color->Red, format.Color->Green, format.Color->Blue));
    return charFormat;
}

}  // namespace

struct TRTFLabel::TLaidOut {
    struct TLine {
        int Top = 0, Bottom = 0;
        QString Text;
    };
    QSize Size;  // the label's size when it was laid out
    std::vector<std::unique_ptr<QTextLayout>> Paragraphs;
    std::vector<TLine> Lines;
};

TRTFLabel::TRTFLabel(QWidget* parent, const QString& name, TBounds bounds) : QWidget(parent) {
    setObjectName(name);
    setGeometry(bounds.Rect());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

TRTFLabel::~TRTFLabel() = default;

void TRTFLabel::SetRichText(std::string rtf) {
    RichText_ = std::move(rtf);
    Document_ = rtf::ReadRtf(RichText_);
    LaidOut_.reset();
    update();
}

QString TRTFLabel::PlainText() const {
    QStringList lines;
    for (const rtf::TParagraph& paragraph : Document_.Paragraphs) {
        const std::string text = paragraph.Text();
        lines.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    return lines.join(u'\n');
}

QStringList TRTFLabel::VisibleLines() const {
    Layout();
    QStringList lines;
    for (const TLaidOut::TLine& line : LaidOut_->Lines) {
        if (line.Top < height() && line.Bottom > 0) lines.append(line.Text);
    }
    return lines;
}

void TRTFLabel::paintEvent(QPaintEvent*) {
    Layout();
    QPainter painter(this);
    painter.fillRect(rect(), ParentBackground(this));  // the form's colour
    painter.setPen(palette().color(QPalette::WindowText));
    for (const auto& paragraph : LaidOut_->Paragraphs) paragraph->draw(&painter, QPointF(), {}, rect());
}

// A hidden widget gets its resize event only when shown, so Layout itself
// compares sizes rather than relying on resizeEvent.
void TRTFLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) LaidOut_.reset();
    QWidget::changeEvent(event);
}

// Lays the paragraphs out at the label's width, one line under the other on
// whole pixels, and stops at the first line that would start below the
// bottom edge: nothing there is ever shown. A line cut by the edge is clipped when drawn.
void TRTFLabel::Layout() const {
    if (LaidOut_ && LaidOut_->Size == size()) return;
    auto laidOut = std::make_unique<TLaidOut>();
    laidOut->Size = size();
    const qreal lineWidth = std::max(0, width() - Inset);
    int top = Inset;
    for (const rtf::TParagraph& paragraph : Document_.Paragraphs) {
        if (top >= height()) break;
        QString text;
        QList<QTextLayout::FormatRange> ranges;
        for (const rtf::TRun& run : paragraph.Runs) {
            const QString runText = QString::fromUtf8(run.Text.data(), qsizetype(run.Text.size()));
            ranges.append({int(text.size()), int(runText.size()), CharFormatOf(run.Format, font())});
            text += runText;
        }
        // The paragraph mark's font gives an empty paragraph its height.
        auto layout = std::make_unique<QTextLayout>(text, FontOf(paragraph.MarkFormat, font()));
        layout->setFormats(ranges);
        QTextOption option(AlignmentOf(paragraph.Alignment));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTabStopDistance(TabStopPixels);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);

        layout->beginLayout();
        while (top < height()) {
            QTextLine line = layout->createLine();
            if (!line.isValid()) break;
            line.setLineWidth(lineWidth);
            const int ascent = qRound(line.ascent());
            const int lineHeight = ascent + qRound(line.descent());
            line.setPosition(QPointF(Inset, top + ascent - line.ascent()));  // baseline on a whole pixel
            laidOut->Lines.push_back({top, top + lineHeight, text.mid(line.textStart(), line.textLength())});
            top += lineHeight;
        }
        layout->endLayout();
        laidOut->Paragraphs.push_back(std::move(layout));
    }
    LaidOut_ = std::move(laidOut);
}

}  // namespace lintaro::platform
