#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/graphics.h"
#include "rtf/document.h"

class QTextLayout;

namespace lintaro::platform {

// A label that draws one RTF document inside its bounds: from one pixel in at
// the left and top, wrapped at the right edge, clipped at the bottom, on its
// parent's colour. It takes no focus and ignores mouse and keys. The document
// is read once, when RichText is set, and laid out down to the bottom edge
// only; painting only draws the laid-out lines.
class TRTFLabel : public QWidget {
    Q_OBJECT
public:
    TRTFLabel(QWidget* parent, const QString& name, TBounds bounds);
    ~TRTFLabel() override;

    void SetRichText(std::string rtf);
    // The document itself, for one the program makes: the label shows it as it
    // would show its RTF, without writing and reading it (RichText is written
    // when first asked for).
    void SetDocument(rtf::TDocument document);
    const std::string& RichText() const;
    const rtf::TDocument& Document() const { return Document_; }
    // The document's text, one line per paragraph, blanks as written.
    QString PlainText() const;

    // Each face and size the document's runs are drawn in, with the text of
    // those runs: what loading the faces ahead of the first layout takes.
    std::vector<std::pair<QFont, QString>> FacesDrawn() const;

    // Lays the document out at the label's width now, as its first paint
    // would; later reads and paints reuse it until its text, font or size changes.
    void Layout() const;
    // The text of each laid-out line that is at least partly visible.
    QStringList VisibleLines() const;
    // Where each laid-out line begins in PlainText().
    QList<int> DrawnLineStarts() const;
    // The box a character of PlainText() is drawn in, in the label's own
    // coordinates; empty where it is not drawn (a line break, below the edge).
    QRect CharacterRect(int offset) const;
    // The character drawn at point, or -1 where no line is.
    int OffsetAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    mutable std::optional<std::string> RichText_;
    rtf::TDocument Document_;
    struct TLaidOut;
    mutable std::unique_ptr<TLaidOut> LaidOut_;
};

}  // namespace lintaro::platform
