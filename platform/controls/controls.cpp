/*
 * Builds the widgets that forms are laid out from, each named and placed at fixed bounds while it
 * is constructed. Labels, text cells and panels first fill themselves with the background found
 * through their ancestors, then draw on top. Click and action handlers run through CallHandler,
 * which stops what they throw before it reaches Qt's frames. The text cell also reports its
 * changes to accessibility clients and works out where each character lies from font metrics,
 * without asking QLabel.
 */
#include "platform/controls/controls.h"

#include <QAccessible>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <limits>
#include <utility>

#include "platform/announcements/announcement.h"
#include "platform/controls/handler_guard.h"

namespace lintaro::platform {

namespace {

void Place(QWidget* control, const QString& name, TBounds bounds) {
    control->setObjectName(name);
    control->setGeometry(bounds.Rect());
}

// The painter ends with this call. It has to, because a widget takes one active painter at a time
// and the QLabel::paintEvent that follows opens its own.
void FillWithParentBackground(QWidget* control) {
    QPainter painter(control);
    painter.fillRect(control->rect(), ParentBackground(control));
}

// One-pixel lines on the edge of box: lowered puts the shadow top and left,
// raised puts it bottom and right; the bottom-right lines own the corners.
void DrawBevel(QPainter& painter, const QRect& box, TBevelStyle style, const QPalette& palette) {
    const QColor shadow = clBtnShadow.Resolve(palette);
    const QColor highlight = clBtnHighlight.Resolve(palette);
    const bool lowered = style == TBevelStyle::bsLowered;
    const QColor& topLeft = lowered ? shadow : highlight;
    const QColor& bottomRight = lowered ? highlight : shadow;
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
    // These two fills must come last. In a box 10 wide and 6 high at 0,0, the pixels (9,0) and
    // (0,5) are painted twice and keep the second colour.
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
}

}  // namespace

TButton::TButton(QWidget* parent, const QString& name, TBounds bounds, const QString& caption)
    : QPushButton(caption, parent) {
    Place(this, name, bounds);
    // Inside a QDialog a push button is auto-default unless told otherwise, and would become the
    // default button on taking the focus.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        // OnClick is read at the click, so it can be assigned after construction; an empty one
        // counts as success. The handler runs first: if it throws, the modal result is not passed
        // on. ModalResult_ is tested after it, so a handler may still change the result.
        if (!CallHandler(OnClick) || ModalResult_ == mrNone) return;
        if (auto* taker = dynamic_cast<TModalResultTaker*>(window())) taker->SetModalResult(ModalResult_);
    });
}

TLabel::TLabel(QWidget* parent, const QString& name, TBounds bounds, const QString& caption,
               const TFont& font, bool autoSize)
    : QLabel(parent) {
    Place(this, name, bounds);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setText(caption);
    ApplyFont(this, font);
    // Must follow setText and ApplyFont, because both the text and the font are measured.
    if (autoSize) AdjustToText();
}

void TLabel::AdjustToText() {
    const QFontMetrics metrics(font());
    // The height only grows: with a line height of 15, a label laid out 13 high becomes 15 and one
    // laid out 20 high stays 20. The width is replaced either way. A later setText does not resize
    // the label; this has to be called again.
    resize(metrics.horizontalAdvance(text()), std::max(height(), metrics.height()));
}

void TLabel::paintEvent(QPaintEvent* event) {
    FillWithParentBackground(this);
    QLabel::paintEvent(event);
}

TEdit::TEdit(QWidget* parent, const QString& name, TBounds bounds, const TFont& font)
    : QLineEdit(parent) {
    Place(this, name, bounds);
    // QLineEdit stops at 32767 characters by default.
    setMaxLength(std::numeric_limits<int>::max());
    ApplyFont(this, font);
}

TStaticText::TStaticText(QWidget* parent, const QString& name, TBounds bounds, const TFont& font)
    : QLabel(parent) {
    Place(this, name, bounds);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setIndent(0);  // a framed label would otherwise push top-aligned text down
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    ApplyFont(this, font);
}

void TStaticText::SetCaption(const QString& caption) {
    const QString previous = text();
    if (caption == previous) return;
    setText(caption);
    // Sent after setText, so a client that queries the cell on this event finds the new text; the
    // old one was saved above for the event to carry.
    QAccessibleTextUpdateEvent textChanged(this, 0, previous, caption);
    QAccessible::updateAccessibility(&textChanged);
    // SpokenName contains the caption, so a new caption changes that as well.
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
}

void TStaticText::AnnounceCaption() const {
    if (!text().isEmpty()) Announce(accessibleName().isEmpty() ? text() : accessibleName() + u' ' + text());
}

namespace {
// Where a line of text drawn with these flags begins in its box.
QRect TextBox(const QFontMetrics& metrics, const QRect& box, Qt::Alignment alignment, const QString& text) {
    return QStyle::alignedRect(Qt::LeftToRight, alignment, QSize(metrics.horizontalAdvance(text), metrics.height()), box);
}
}  // namespace

// The whole line is centred first, then the width of the text before offset is added. With
// contents 60 wide starting at x 1 and "12" at 7 pixels a digit, the line is 14 wide and starts at
// 1 + 30 - 7 = 24, so the "2" at offset 1 starts at 31.
QRect TStaticText::CharacterRect(int offset) const {
    const QString shown = text();
    if (offset < 0 || offset >= shown.size()) return {};
    const QFontMetrics metrics(font());
    const QRect line = TextBox(metrics, contentsRect(), alignment(), shown);
    const int left = line.left() + metrics.horizontalAdvance(shown.left(offset));
    // A character without an advance, such as a combining mark, still gets a box one pixel wide;
    // an empty rectangle would contain no point.
    return QRect(left, line.top(), std::max(1, metrics.horizontalAdvance(shown.mid(offset, 1))), line.height());
}

// Tries the boxes from the left, so the first match wins where two overlap. A point beside or
// below the text gives -1 even when it is inside the cell.
int TStaticText::OffsetAt(QPoint point) const {
    for (int offset = 0; offset < text().size(); ++offset)
        if (CharacterRect(offset).contains(point)) return offset;
    return -1;
}

QString TStaticText::SpokenName() const {
    if (text().isEmpty() || accessibleName().isEmpty()) return text();
    return accessibleName() + QStringLiteral(": ") + text();
}

void TStaticText::paintEvent(QPaintEvent* event) {
    FillWithParentBackground(this);
    QLabel::paintEvent(event);
}

TBevel::TBevel(QWidget* parent, const QString& name, TBounds bounds, TBevelStyle style)
    : QWidget(parent), Style_(style) {
    Place(this, name, bounds);
    // Clicks within the bevel's box go to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawBevel(painter, rect(), Style_, palette());
}

TPanel::TPanel(QWidget* parent, const QString& name, TBounds bounds, TBevelStyle outer,
               TBevelStyle inner)
    : QWidget(parent), Outer_(outer), Inner_(inner) {
    Place(this, name, bounds);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The fill comes before the bevels, which cover just the two outermost rings of pixels: in a
    // panel of 100 by 40 the inner bevel is 98 by 38.
    painter.fillRect(rect(), ParentBackground(this));
    DrawBevel(painter, rect(), Outer_, palette());
    DrawBevel(painter, rect().adjusted(1, 1, -1, -1), Inner_, palette());
}

TImage::TImage(QWidget* parent, const QString& name, TBounds bounds, QPixmap picture)
    : QWidget(parent), Picture_(std::move(picture)) {
    Place(this, name, bounds);
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(), Picture_);
}

TStatusBar::TStatusBar(QWidget* parent, const QString& name, TBounds bounds) : QStatusBar(parent) {
    Place(this, name, bounds);
    setSizeGripEnabled(false);
    setFocusPolicy(Qt::NoFocus);
}

TAction::TAction(QObject* owner, const QString& name, const QString& caption,
                 std::function<void()> onExecute)
    : QAction(caption, owner) {
    setObjectName(name);
    // The handler is moved into the connection, so unlike a button's OnClick it cannot be replaced
    // later. An empty one does nothing.
    connect(this, &QAction::triggered, this, [execute = std::move(onExecute)] { CallHandler(execute); });
}

TActionList::TActionList(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
}

TAction* TActionList::Add(const QString& name, const QString& caption,
                          std::function<void()> onExecute) {
    // The list is the action's QObject parent and deletes it; the caller gets a pointer it does
    // not own.
    return new TAction(this, name, caption, std::move(onExecute));
}

}  // namespace lintaro::platform
