#pragma once

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <functional>

#include "platform/controls/graphics.h"
#include "platform/controls/modal_result.h"

namespace lintaro::platform {

// Every control is created on its parent (a form's ClientArea() or a panel),
// named (objectName), and placed at its bounds.

// Push button. The caption's "&" marks the access key. A ModalResult other than
// mrNone sets the form's modal result when clicked; Default makes Enter press it.
class TButton : public QPushButton {
    Q_OBJECT
public:
    TButton(QWidget* parent, const QString& name, TBounds bounds, const QString& caption);
    void SetDefault(bool isDefault) { setDefault(isDefault); }  // Enter is dispatched by the form
    bool IsDefault() const { return isDefault(); }
    void SetModalResult(TModalResult result) { ModalResult_ = result; }
    TModalResult ModalResult() const { return ModalResult_; }
    std::function<void()> OnClick;

private:
    TModalResult ModalResult_ = mrNone;
};

// One line of text, not wrapped, opaque in its parent's colour. With AutoSize
// it takes the width and height of its text, keeping its left and top.
class TLabel : public QLabel {
    Q_OBJECT
public:
    TLabel(QWidget* parent, const QString& name, TBounds bounds, const QString& caption,
           const TFont& font, bool autoSize = true);
    // Width of the text, trailing blanks included; the laid-out height, or the
    // font's line height where that is taller.
    void AdjustToText();
    // The control this label belongs to: screen readers take it as part of
    // that control and do not read it on its own. The control keeps its own name.
    void SetLabelFor(QWidget* control) { LabelFor_ = control; }
    QWidget* LabelFor() const { return LabelFor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> LabelFor_;
};

// Single-line edit box, sunken, any text of any length.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    TEdit(QWidget* parent, const QString& name, TBounds bounds, const TFont& font);
};

// A fixed-size sunken cell whose text is centred across and set at the top; takes no focus.
class TStaticText : public QLabel {
    Q_OBJECT
public:
    TStaticText(QWidget* parent, const QString& name, TBounds bounds, const TFont& font);
    // Shows caption and tells screen readers that the text has changed.
    void SetCaption(const QString& caption);
    // Tells screen readers, as news, what the cell is for and what it shows
    // ("Оценка LEN( ) 4"), changed or not: a reader speaks a change only where
    // the focus is, and a cell takes none. Nothing while the cell is empty.
    void AnnounceCaption() const;
    // What the cell is for (its accessible name) and what it shows: "Оценка LEN( ): 4";
    // nothing while it shows nothing, as a reader's review of the screen
    // reads the name of a control that draws no text.
    QString SpokenName() const;
    // The box the text's character at offset is drawn in, in the cell's own
    // coordinates (empty past the end); the character drawn at point, or -1.
    QRect CharacterRect(int offset) const;
    int OffsetAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A box of one-pixel lines: lowered has shadow top/left and highlight bottom/right,
// raised the reverse. Paints nothing inside.
enum class TBevelStyle { bsLowered, bsRaised };
class TBevel : public QWidget {
    Q_OBJECT
public:
    TBevel(QWidget* parent, const QString& name, TBounds bounds, TBevelStyle style);
    TBevelStyle Style() const { return Style_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelStyle Style_;
};

// A panel in its parent's colour with an outer and an inner one-pixel bevel.
class TPanel : public QWidget {
    Q_OBJECT
public:
    TPanel(QWidget* parent, const QString& name, TBounds bounds, TBevelStyle outer,
           TBevelStyle inner);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelStyle Outer_, Inner_;
};

// A picture stretched over the whole control, proportions not kept.
class TImage : public QWidget {
    Q_OBJECT
public:
    TImage(QWidget* parent, const QString& name, TBounds bounds, QPixmap picture);
    const QPixmap& Picture() const { return Picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap Picture_;
};

// A status bar held to the bottom edge: no panels, no size grip, never shows text.
class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    TStatusBar(QWidget* parent, const QString& name, TBounds bounds);
};

// A command with a caption; menu items bound to it take both.
class TAction : public QAction {
    Q_OBJECT
public:
    TAction(QObject* owner, const QString& name, const QString& caption,
            std::function<void()> onExecute);
};

class TActionList : public QObject {
    Q_OBJECT
public:
    TActionList(QObject* owner, const QString& name);
    TAction* Add(const QString& name, const QString& caption, std::function<void()> onExecute);
};

}  // namespace lintaro::platform
