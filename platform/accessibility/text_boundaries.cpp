#include "platform/accessibility/text_boundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace lintaro::platform {
namespace {

// Every position the finder reports, walking forward only: walking back from
// the first position is what never ends in Qt 6.4's own boundary code.
QList<int> FinderBoundaries(const QString& text, QTextBoundaryFinder::BoundaryType type, bool wordStartsOnly) {
    QList<int> boundaries{0};
    QTextBoundaryFinder finder(type, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (at < text.size() && wordStartsOnly && !(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)) continue;
        boundaries.append(int(at));
    }
    if (boundaries.back() != text.size()) boundaries.append(int(text.size()));
    return boundaries;
}

QList<int> AfterLineBreaks(const QString& text) {
    QList<int> boundaries{0};
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' && i + 1 < text.size()) boundaries.append(int(i + 1));
    boundaries.append(int(text.size()));
    return boundaries;
}

}  // namespace

TTextBoundaries::TTextBoundaries(QString text, QList<int> lineStarts)
    : Text_(std::move(text)), LineStarts_(std::move(lineStarts)) {}

QList<int> TTextBoundaries::Boundaries(QAccessible::TextBoundaryType type) const {
    if (Text_.isEmpty()) return {0};
    switch (type) {
        case QAccessible::CharBoundary: return FinderBoundaries(Text_, QTextBoundaryFinder::Grapheme, false);
        case QAccessible::WordBoundary: return FinderBoundaries(Text_, QTextBoundaryFinder::Word, true);
        case QAccessible::SentenceBoundary: return FinderBoundaries(Text_, QTextBoundaryFinder::Sentence, false);
        case QAccessible::LineBoundary: {
            // Every paragraph starts a line, drawn or not (below the bottom edge).
            QList<int> boundaries = AfterLineBreaks(Text_);
            for (int start : LineStarts_)
                if (start > 0 && start < Text_.size()) boundaries.append(start);
            std::sort(boundaries.begin(), boundaries.end());
            boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
            return boundaries;
        }
        case QAccessible::ParagraphBoundary: return AfterLineBreaks(Text_);
        case QAccessible::NoBoundary: break;
    }
    return {0, int(Text_.size())};
}

TTextRange TTextBoundaries::Piece(const QList<int>& boundaries, qsizetype index) const {
    if (index < 0 || index + 1 >= boundaries.size()) return {};
    const int start = boundaries[index], end = boundaries[index + 1];
    return {Text_.mid(start, end - start), start, end};
}

qsizetype TTextBoundaries::PieceIndex(const QList<int>& boundaries, int offset) const {
    if (offset < 0 || offset > Text_.size() || boundaries.size() < 2) return -1;
    const auto after = std::upper_bound(boundaries.begin(), boundaries.end(), offset);
    return std::min(qsizetype(after - boundaries.begin()) - 1, boundaries.size() - 2);
}

TTextRange TTextBoundaries::At(int offset, QAccessible::TextBoundaryType type) const {
    if (offset < 0 || offset > Text_.size()) return {};
    // Nothing stands at the end of the text, or anywhere in an empty one.
    if (Text_.isEmpty() || (type == QAccessible::CharBoundary && offset == Text_.size())) return {{}, offset, offset};
    const QList<int> boundaries = Boundaries(type);
    return Piece(boundaries, PieceIndex(boundaries, offset));
}

TTextRange TTextBoundaries::Before(int offset, QAccessible::TextBoundaryType type) const {
    const QList<int> boundaries = Boundaries(type);
    qsizetype index = PieceIndex(boundaries, offset);
    if (index < 0) return {};
    // At the end of the text, the character before is the last one.
    if (type == QAccessible::CharBoundary && offset == Text_.size()) ++index;
    return Piece(boundaries, index - 1);
}

TTextRange TTextBoundaries::After(int offset, QAccessible::TextBoundaryType type) const {
    if (offset >= Text_.size()) return {};
    const QList<int> boundaries = Boundaries(type);
    const qsizetype index = PieceIndex(boundaries, offset);
    return index < 0 ? TTextRange{} : Piece(boundaries, index + 1);
}

TTextBoundaries TBoundedTextInterface::Boundaries() const {
    return TTextBoundaries(text(0, characterCount()), DrawnLineStarts());
}

// AT-SPI passes -1 for the end of the text and -2 for the caret.
int TBoundedTextInterface::ResolvedOffset(int offset) const {
    if (offset == -1) return characterCount();
    if (offset == -2) return cursorPosition();
    return offset;
}

namespace {
QString Answer(const TTextRange& range, int* start, int* end) {
    *start = range.Start;
    *end = range.End;
    return range.Text;
}
}  // namespace

QString TBoundedTextInterface::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                                int* end) const {
    return Answer(Boundaries().Before(ResolvedOffset(offset), type), start, end);
}

QString TBoundedTextInterface::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                               int* end) const {
    return Answer(Boundaries().After(ResolvedOffset(offset), type), start, end);
}

QString TBoundedTextInterface::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                            int* end) const {
    return Answer(Boundaries().At(ResolvedOffset(offset), type), start, end);
}

}  // namespace lintaro::platform
