#include "platform/controls/rtf_label.h"

#include <QEvent>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <compare>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/controls/classic_style.h"
#include "rtf/reader.h"
#include "rtf/writer.h"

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
// A run's own colour is drawn as it is where it reads on the label's face.
QTextCharFormat CharFormatOf(const rtf::TFormat& format, const QFont& base, const QPalette& palette) {
    QTextCharFormat charFormat;
    charFormat.setFont(FontOf(format, base));
    if (format.Color)
        charFormat.setForeground(ReadableTextColour(QColor(format.Color->Red, format.Color->Green, format.Color->Blue),
                                                    palette, QPalette::Button, QPalette::WindowText));
    return charFormat;
}

// What a font's metrics depend on: its face and its size.
struct TFaceKey {
    QString Family;
    int Weight = 0;
    bool Italic = false;
    std::weak_ordering operator<=>(const TFaceKey&) const = default;
    bool operator==(const TFaceKey&) const = default;
};

TFaceKey FaceKeyOf(const QFont& font) { return {font.family(), font.weight(), font.italic()}; }

using TFaceSizeKey = std::pair<TFaceKey, int>;  // and the pixel size

TFaceSizeKey FaceSizeKeyOf(const QFont& font) { return {FaceKeyOf(font), font.pixelSize()}; }

// Text that leaves no ink, blank runs and empty paragraphs, needs only the
// metrics of its font. Ascent, descent and advances depend on the face and the
// size alone, so they are read from a font of the same face that the label
// draws anyway, copied at the size wanted: a font of their own would be set up
// through the font configuration for nothing to draw. Each face and each face
// at a size keeps the first drawn font that has it, so a lookup costs the same
// however many runs the document has.
class TDrawnFaces {
public:
    void Add(const QFont& font) {
        FirstOfFace_.try_emplace(FaceKeyOf(font), font);
        FirstOfFaceAndSize_.try_emplace(FaceSizeKeyOf(font), font);
    }

    // The same face at `font`'s size; invalid when no font of that face is drawn.
    QRawFont FaceAtSizeOf(const QFont& font) const {
        const QFont* drawn = SameFace(font);
        if (!drawn) return {};
        QRawFont face = QRawFont::fromFont(*drawn);
        if (face.isValid()) face.setPixelSize(font.pixelSize());
        return face;
    }

    struct TStandIn {
        QFont Font;       // the drawn font, spaced
        QFont DrawnFont;  // as drawn
    };
    // For a run of blanks in `font`, a drawn font of the same face, spaced so
    // that a blank advances as far as in `font`, and no less tall or deep than
    // `font`; nullopt when there is none. Worked out once for each face and size.
    std::optional<TStandIn> BlankStandIn(const QFont& font) const {
        const auto [entry, added] = StandIns_.try_emplace(FaceSizeKeyOf(font));
        if (added) entry->second = MakeBlankStandIn(font);
        return entry->second;
    }

private:
    std::optional<TStandIn> MakeBlankStandIn(const QFont& font) const {
        const QFont* drawn = SameFace(font);
        if (!drawn || drawn->pixelSize() == font.pixelSize()) return std::nullopt;
        const QRawFont drawnFace = QRawFont::fromFont(*drawn);
        QRawFont face = drawnFace;
        face.setPixelSize(font.pixelSize());
        if (!face.isValid() || face.ascent() > drawnFace.ascent() || face.descent() > drawnFace.descent())
            return std::nullopt;
        const QList<quint32> blank = face.glyphIndexesForString(QStringLiteral(" "));
        if (blank.size() != 1 || blank[0] == 0) return std::nullopt;
        QFont standIn = *drawn;
        standIn.setUnderline(false);
        standIn.setStrikeOut(false);
        standIn.setLetterSpacing(QFont::AbsoluteSpacing, face.advancesForGlyphIndexes(blank)[0].x() -
                                                              drawnFace.advancesForGlyphIndexes(blank)[0].x());
        return TStandIn{standIn, *drawn};
    }

    // A drawn font of the same face, at the same size where there is one.
    const QFont* SameFace(const QFont& font) const {
        if (const auto sameSize = FirstOfFaceAndSize_.find(FaceSizeKeyOf(font)); sameSize != FirstOfFaceAndSize_.end())
            return &sameSize->second;
        const auto sameFace = FirstOfFace_.find(FaceKeyOf(font));
        return sameFace == FirstOfFace_.end() ? nullptr : &sameFace->second;
    }

    std::map<TFaceKey, QFont> FirstOfFace_;
    std::map<TFaceSizeKey, QFont> FirstOfFaceAndSize_;
    mutable std::map<TFaceSizeKey, std::optional<TStandIn>> StandIns_;
};

bool IsBlankRun(const rtf::TRun& run) {
    return !run.Text.empty() && run.Text.find_first_not_of(' ') == std::string::npos;
}

struct TLineSpan {
    int Top = 0, Bottom = 0;
    QString Text;
    int Start = 0;  // in the paragraph's text
};

struct TParagraphLayout {
    std::unique_ptr<QTextLayout> Layout;
    std::vector<TLineSpan> Lines;
};

bool Overlaps(const QTextLine& line, const QTextLayout::FormatRange& range) {
    return line.textStart() < range.start + range.length && range.start < line.textStart() + line.textLength();
}

// Whether the line draws some character of `range` other than white space.
bool DrawsInkOf(const QTextLine& line, const QString& text, const QTextLayout::FormatRange& range) {
    const int from = std::max(line.textStart(), range.start);
    const int to = std::min(line.textStart() + line.textLength(), range.start + range.length);
    for (int i = from; i < to; ++i)
        if (!text[i].isSpace()) return true;
    return false;
}

// A paragraph's text with the format of each run; with drawnFaces, runs of
// blanks take a stand-in font where there is one, and StandsInFor names, per
// range, the drawn font the stand-in needs on its line.
struct TFormattedParagraph {
    QString Text;
    QList<QTextLayout::FormatRange> Ranges;
    std::vector<std::optional<QFont>> StandsInFor;
};

TFormattedParagraph FormatRuns(const rtf::TParagraph& paragraph, const QFont& base, const QPalette& palette,
                               const TDrawnFaces* drawnFaces) {
    TFormattedParagraph formatted;
    formatted.StandsInFor.resize(paragraph.Runs.size());
    for (const rtf::TRun& run : paragraph.Runs) {
        const QString runText = QString::fromUtf8(run.Text.data(), qsizetype(run.Text.size()));
        QTextCharFormat format = CharFormatOf(run.Format, base, palette);
        if (drawnFaces && IsBlankRun(run) && !run.Format.Underline) {
            if (const auto standIn = drawnFaces->BlankStandIn(format.font())) {
                format.setFont(standIn->Font);
                formatted.StandsInFor[size_t(formatted.Ranges.size())] = standIn->DrawnFont;
            }
        }
        formatted.Ranges.append({int(formatted.Text.size()), int(runText.size()), format});
        formatted.Text += runText;
    }
    return formatted;
}

// Breaks the layout into lines from top, each on a whole-pixel baseline. Lines
// that would start at or below bottom are never shown, so they are not laid out.
void BreakIntoLines(TParagraphLayout& laid, const QString& text, qreal lineWidth, int top, int bottom) {
    QTextLayout& layout = *laid.Layout;
    layout.beginLayout();
    for (QTextLine line; top < bottom && (line = layout.createLine()).isValid();) {
        line.setLineWidth(lineWidth);
        const int ascent = qRound(line.ascent());
        const int height = ascent + qRound(line.descent());
        line.setPosition(QPointF(Inset, top + ascent - line.ascent()));
        laid.Lines.push_back({top, top + height, text.mid(line.textStart(), line.textLength()), line.textStart()});
        top += height;
    }
    layout.endLayout();
}

// Whether every line holding a stand-in also draws ink in the stand-in's own
// font. Line by line, the faces and sizes that draw ink there, then whether each
// stand-in on the line is among them. Lines and ranges are both in text order,
// so each range is visited once, and again only on each further line it reaches.
bool StandInsAreDrawnBeside(const QTextLayout& layout, const TFormattedParagraph& formatted) {
    const auto& ranges = formatted.Ranges;
    qsizetype first = 0;  // the first range that does not end before the line
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        while (first < ranges.size() && ranges[first].start + ranges[first].length <= line.textStart()) ++first;
        std::vector<TFaceSizeKey> standIns;
        const qsizetype lineEnd = line.textStart() + line.textLength();
        qsizetype last = first;  // past the last range on the line
        for (; last < ranges.size() && ranges[last].start < lineEnd; ++last) {
            if (formatted.StandsInFor[size_t(last)] && Overlaps(line, ranges[last]))
                standIns.push_back(FaceSizeKeyOf(*formatted.StandsInFor[size_t(last)]));
        }
        if (standIns.empty()) continue;
        std::set<TFaceSizeKey> inked;
        for (qsizetype r = first; r < last; ++r) {
            if (!formatted.StandsInFor[size_t(r)] && DrawsInkOf(line, formatted.Text, ranges[r]))
                inked.insert(FaceSizeKeyOf(ranges[r].format.font()));
        }
        for (const TFaceSizeKey& standIn : standIns)
            if (!inked.contains(standIn)) return false;
    }
    return true;
}

// With drawnFaces, runs of blanks take a stand-in font where there is one. The
// layout is kept only if every line holding such a run also draws the stand-in's
// font, which is at least as tall and deep as the blanks' own: the line's height
// is then what it would be with the blanks' own font (otherwise a null layout).
TParagraphLayout LayOutParagraph(const rtf::TParagraph& paragraph, const QFont& base, const QPalette& palette,
                                 qreal lineWidth, int top, int bottom, const TDrawnFaces* drawnFaces) {
    const TFormattedParagraph formatted = FormatRuns(paragraph, base, palette, drawnFaces);
    // The paragraph mark's font gives an empty paragraph its height.
    TParagraphLayout laid{std::make_unique<QTextLayout>(formatted.Text, FontOf(paragraph.MarkFormat, base)), {}};
    QTextLayout& layout = *laid.Layout;
    layout.setFormats(formatted.Ranges);
    QTextOption option(AlignmentOf(paragraph.Alignment));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(TabStopPixels);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    BreakIntoLines(laid, formatted.Text, lineWidth, top, bottom);
    if (!StandInsAreDrawnBeside(layout, formatted)) return {};
    return laid;
}

}  // namespace

struct TRTFLabel::TLaidOut {
    struct TLine : TLineSpan {
        int TextStart = 0;           // in PlainText
        const QTextLayout* Layout{};  // none for an empty paragraph
        int LineInLayout = 0;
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
    Document_ = rtf::ReadRtf(rtf);
    RichText_ = std::move(rtf);
    LaidOut_.reset();
    update();
}

void TRTFLabel::SetDocument(rtf::TDocument document) {
    Document_ = std::move(document);
    RichText_.reset();
    LaidOut_.reset();
    update();
}

const std::string& TRTFLabel::RichText() const {
    if (!RichText_) RichText_ = rtf::WriteRtf(Document_);
    return *RichText_;
}

QString TRTFLabel::PlainText() const {
    QStringList lines;
    for (const rtf::TParagraph& paragraph : Document_.Paragraphs) {
        const std::string text = paragraph.Text();
        lines.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    return lines.join(u'\n');
}

std::vector<std::pair<QFont, QString>> TRTFLabel::FacesDrawn() const {
    std::vector<std::pair<QFont, QString>> faces;
    std::map<TFaceSizeKey, std::size_t> found;
    for (const rtf::TParagraph& paragraph : Document_.Paragraphs)
        for (const rtf::TRun& run : paragraph.Runs) {
            const QFont face = FontOf(run.Format, font());
            const auto [entry, added] = found.try_emplace(FaceSizeKeyOf(face), faces.size());
            if (added) faces.emplace_back(face, QString());
            faces[entry->second].second += QString::fromUtf8(run.Text.data(), qsizetype(run.Text.size()));
        }
    return faces;
}

QStringList TRTFLabel::VisibleLines() const {
    Layout();
    QStringList lines;
    for (const TLaidOut::TLine& line : LaidOut_->Lines) {
        if (line.Top < height() && line.Bottom > 0) lines.append(line.Text);
    }
    return lines;
}

QList<int> TRTFLabel::DrawnLineStarts() const {
    Layout();
    QList<int> starts;
    for (const TLaidOut::TLine& line : LaidOut_->Lines) starts.append(line.TextStart);
    return starts;
}

QRect TRTFLabel::CharacterRect(int offset) const {
    Layout();
    for (const TLaidOut::TLine& line : LaidOut_->Lines) {
        if (!line.Layout || offset < line.TextStart || offset >= line.TextStart + line.Text.size()) continue;
        const QTextLine drawn = line.Layout->lineAt(line.LineInLayout);
        const int inParagraph = offset - line.TextStart + line.Start;
        const qreal from = drawn.cursorToX(inParagraph), to = drawn.cursorToX(inParagraph + 1);
        const int left = qFloor(std::min(from, to)), right = qCeil(std::max(from, to));
        return QRect(left, line.Top, std::max(1, right - left), line.Bottom - line.Top) & rect();
    }
    return {};
}

int TRTFLabel::OffsetAt(QPoint point) const {
    Layout();
    for (const TLaidOut::TLine& line : LaidOut_->Lines) {
        if (point.y() < line.Top || point.y() >= line.Bottom) continue;
        if (!line.Layout) return line.TextStart;
        const QTextLine drawn = line.Layout->lineAt(line.LineInLayout);
        const int inParagraph = drawn.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        return line.TextStart + std::clamp(inParagraph - line.Start, 0, std::max(0, int(line.Text.size()) - 1));
    }
    return -1;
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
    TDrawnFaces drawnFaces;
    for (const rtf::TParagraph& paragraph : Document_.Paragraphs) {
        for (const rtf::TRun& run : paragraph.Runs)
            if (!run.Text.empty() && !IsBlankRun(run)) drawnFaces.Add(FontOf(run.Format, font()));
    }
    int top = Inset;
    int paragraphStart = 0;  // in PlainText
    for (const rtf::TParagraph& paragraph : Document_.Paragraphs) {
        if (top >= height()) break;
        const std::string paragraphText = paragraph.Text();
        const int paragraphLength = int(QString::fromUtf8(paragraphText.data(), qsizetype(paragraphText.size())).size());
        if (paragraphText.empty()) {
            const QRawFont face = drawnFaces.FaceAtSizeOf(FontOf(paragraph.MarkFormat, font()));
            if (face.isValid()) {
                const int height = qRound(face.ascent()) + qRound(face.descent());
                laidOut->Lines.push_back({{top, top + height, QString()}, paragraphStart});
                top += height;
                paragraphStart += 1;
                continue;
            }
        }
        TParagraphLayout laid = LayOutParagraph(paragraph, font(), palette(), lineWidth, top, height(), &drawnFaces);
        if (!laid.Layout)  // blanks in their own font
            laid = LayOutParagraph(paragraph, font(), palette(), lineWidth, top, height(), nullptr);
        for (size_t i = 0; i < laid.Lines.size(); ++i)
            laidOut->Lines.push_back({laid.Lines[i], paragraphStart + laid.Lines[i].Start, laid.Layout.get(), int(i)});
        if (!laid.Lines.empty()) top = laid.Lines.back().Bottom;
        laidOut->Paragraphs.push_back(std::move(laid.Layout));
        paragraphStart += paragraphLength + 1;
    }
    LaidOut_ = std::move(laidOut);
}

}  // namespace lintaro::platform
