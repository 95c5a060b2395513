#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

namespace lintaro::platform {

// A stretch of a text: offsets [Start, End) and the characters there. An
// answer with no stretch (nothing before the first, nothing after the last)
// has Start = End = -1.
struct TTextRange {
    QString Text;
    int Start = -1, End = -1;
};

// Answers a screen reader's questions about a text's pieces (characters,
// words, sentences, lines, paragraphs) at, before and after an offset, for any
// text, including an empty one and one that starts with blanks or punctuation.
// A word runs from its first letter or digit to the next word's first, so the
// pieces cover the text without gaps; whatever precedes the first word is a
// piece of its own. Lines begin after each line break and at lineStarts, the
// offsets where drawn lines begin.
class TTextBoundaries {
public:
    explicit TTextBoundaries(QString text, QList<int> lineStarts = {});

    TTextRange At(int offset, QAccessible::TextBoundaryType type) const;
    TTextRange Before(int offset, QAccessible::TextBoundaryType type) const;
    TTextRange After(int offset, QAccessible::TextBoundaryType type) const;

private:
    // The piece offsets of one kind, ascending, from 0 to the text's length.
    QList<int> Boundaries(QAccessible::TextBoundaryType type) const;
    TTextRange Piece(const QList<int>& boundaries, qsizetype index) const;
    // The piece holding offset; the text's end belongs to the last piece. -1 when offset is outside the text.
    qsizetype PieceIndex(const QList<int>& boundaries, int offset) const;

    QString Text_;
    QList<int> LineStarts_;
};

// A text interface whose pieces come from TTextBoundaries over its whole text
// and the drawn lines it names.
class TBoundedTextInterface : public QAccessibleTextInterface {
public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;

protected:
    // Where each drawn line begins; none where the text's own line breaks divide it.
    virtual QList<int> DrawnLineStarts() const { return {}; }

private:
    TTextBoundaries Boundaries() const;
    int ResolvedOffset(int offset) const;
};

// The same, for text nobody can select or put a caret in.
class TReadOnlyTextInterface : public TBoundedTextInterface {
public:
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
};

}  // namespace lintaro::platform
