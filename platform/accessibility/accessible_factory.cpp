#include "platform/accessibility/accessible_factory.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QLineEdit>
#include <functional>
#include <utility>

#include "platform/accessibility/accessible_line_edit.h"
#include "platform/accessibility/accessible_text_grid.h"
#include "platform/controls/controls.h"
#include "platform/controls/rtf_label.h"
#include "platform/forms/form.h"

namespace lintaro::platform {
namespace {

// What a read-only text control draws: its text, where its lines begin, and
// where each character is, in the control's own coordinates; and the name a
// screen reader speaks for it.
struct TDrawnText {
    std::function<QString()> Name;
    std::function<QString()> Content;
    std::function<QList<int>()> LineStarts;
    std::function<QRect(int)> CharacterRect;
    std::function<int(QPoint)> OffsetAt;
};

// A control that shows text nobody can edit or select: the text is offered
// whole through the Text interface, with the place of every drawn character,
// so that a reader's review of the screen reads what is drawn.
class TAccessibleReadOnlyText final : public QAccessibleWidget, public TReadOnlyTextInterface {
public:
    TAccessibleReadOnlyText(QWidget* widget, TDrawnText drawn)
        : QAccessibleWidget(widget, QAccessible::StaticText), Drawn_(std::move(drawn)) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = Drawn_.Content().contains(u'\n');
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Drawn_.Content();
        if (t == QAccessible::Name) return Drawn_.Name();
        return QAccessibleWidget::text(t);
    }

    QString text(int startOffset, int endOffset) const override {
        return Drawn_.Content().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Drawn_.Content().size()); }
    // On the screen, as AT-SPI's screen coordinates are.
    QRect characterRect(int offset) const override {
        const QRect box = Drawn_.CharacterRect(offset);
        return box.isEmpty() ? QRect() : box.translated(widget()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override { return Drawn_.OffsetAt(widget()->mapFromGlobal(point)); }

protected:
    QList<int> DrawnLineStarts() const override { return Drawn_.LineStarts(); }

private:
    TDrawnText Drawn_;
};

// A label, read as its text, that tells screen readers which control it
// belongs to (AT-SPI's label-for). The control does not name the label back:
// it keeps its own name, which a reader would otherwise replace with the label's text.
class TAccessibleLabel final : public QAccessibleWidget {
public:
    explicit TAccessibleLabel(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && Label()->accessibleName().isEmpty()) return Label()->text();
        return QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto relations = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && Label()->LabelFor())
            relations.append({QAccessible::queryAccessibleInterface(Label()->LabelFor()), QAccessible::Labelled});
        return relations;
    }

private:
    TLabel* Label() const { return static_cast<TLabel*>(widget()); }
};

// A form is announced by its caption, as a dialog where it has a dialog's frame.
class TAccessibleForm final : public QAccessibleWidget {
public:
    explicit TAccessibleForm(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    // Asked each time: the border style, and with it the window type, is set after construction.
    QAccessible::Role role() const override {
        return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    }

    // Focused while the form itself is Qt's focus object: no control of the
    // active window can take the focus.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = widget()->isModal() && widget()->isVisible();
        state.focused = QGuiApplication::focusObject() == widget();
        return state;
    }
};

}  // namespace

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    // A document is named by its own text: a reader that opens a dialog speaks the
    // names of the labels in it, so a lesson's explanation is heard at once.
    if (auto* label = qobject_cast<TRTFLabel*>(object))
        return new TAccessibleReadOnlyText(label, {[label] { return label->PlainText(); },
                                                   [label] { return label->PlainText(); },
                                            [label] { return label->DrawnLineStarts(); },
                                            [label](int offset) { return label->CharacterRect(offset); },
                                            [label](QPoint point) { return label->OffsetAt(point); }});
    // A cell is named by what it is for and what it shows ("Оценка LEN( ): 4"):
    // a reader asked about it speaks the name, and the grade with it. An empty
    // cell has no name: flat review read "Оценка LEN( )" for an empty box.
    if (auto* cell = qobject_cast<TStaticText*>(object))
        return new TAccessibleReadOnlyText(cell, {[cell] { return cell->SpokenName(); }, [cell] { return cell->text(); },
                                                  [] { return QList<int>{}; },
                                                  [cell](int offset) { return cell->CharacterRect(offset); },
                                                  [cell](QPoint point) { return cell->OffsetAt(point); }});
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        // Qt's own interface is made (and cached) by asking again while this
        // factory passes; the program's one then stands in front of it.
        static QObject* passing = nullptr;
        if (object == passing) return nullptr;
        passing = edit;
        QAccessibleInterface* own = QAccessible::queryAccessibleInterface(edit);
        passing = nullptr;
        return own ? new TAccessibleLineEdit(own) : nullptr;
    }
    if (auto* label = qobject_cast<TLabel*>(object)) return new TAccessibleLabel(label);
    if (auto* grid = qobject_cast<TTextGrid*>(object)) return new TAccessibleTextGrid(grid);
    if (auto* form = qobject_cast<TForm*>(object)) return new TAccessibleForm(form);
    return nullptr;
}


}  // namespace lintaro::platform
