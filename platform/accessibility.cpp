#include "platform/accessibility.h"

#include <QAccessibleWidget>
#include <functional>
#include <utility>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/rtf/rtf_label.h"

namespace lintaro::platform {
namespace {

// A control that shows text nobody can edit or select: the text is offered
// whole through the Text interface, one line per paragraph.
class TAccessibleReadOnlyText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    TAccessibleReadOnlyText(QWidget* widget, std::function<QString()> content)
        : QAccessibleWidget(widget, QAccessible::StaticText), Content_(std::move(content)) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = Content_().contains(u'\n');
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Content_();
        return QAccessibleWidget::text(t);
    }

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return Content_().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Content_().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    std::function<QString()> Content_;
};

// The cell keeps its name ("Оценка LEN( )"); what it shows is also its
// description, which a screen reader speaks after the name.
class TAccessibleStaticText final : public TAccessibleReadOnlyText {
public:
    explicit TAccessibleStaticText(TStaticText* cell)
        : TAccessibleReadOnlyText(cell, [cell] { return cell->text(); }) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) return text(QAccessible::Value);
        return TAccessibleReadOnlyText::text(t);
    }
    using TAccessibleReadOnlyText::text;
};

// A form is announced by its caption, as a dialog where it has a dialog's frame.
class TAccessibleForm final : public QAccessibleWidget {
public:
    explicit TAccessibleForm(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    // The border style, and with it the window type, is set after construction.

    QAccessible::Role role() const override {
        return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = widget()->isModal() && widget()->isVisible();
        return state;
    }
};

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    if (auto* label = qobject_cast<TRTFLabel*>(object))
        return new TAccessibleReadOnlyText(label, [label] { return label->PlainText(); });
    if (auto* cell = qobject_cast<TStaticText*>(object)) return new TAccessibleStaticText(cell);
    if (auto* form = qobject_cast<TForm*>(object)) return new TAccessibleForm(form);
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(AccessibleFor);
}

}  // namespace lintaro::platform
