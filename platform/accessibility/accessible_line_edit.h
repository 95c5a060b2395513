#pragma once

#include <QAccessibleInterface>

#include "platform/accessibility/text_boundaries.h"

namespace lintaro::platform {

// Qt's own interface for a line edit, with one change: the text's pieces
// (characters, words, sentences, lines) come from TTextBoundaries. Qt 6.4's
// own code never returns when asked for the word at offset 0 of a text that
// starts with something other than a letter or digit, such as a quoted answer.
class TAccessibleLineEdit final : public QAccessibleInterface, public TBoundedTextInterface {
public:
    // Takes over qtOwn, which the accessibility cache holds, and removes it with itself.
    explicit TAccessibleLineEdit(QAccessibleInterface* qtOwn);
    ~TAccessibleLineEdit() override;

    bool isValid() const override { return Own_->isValid(); }
    QObject* object() const override { return Own_->object(); }
    QWindow* window() const override { return Own_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        return Own_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return Own_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return Own_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return Own_->parent(); }
    QAccessibleInterface* child(int index) const override { return Own_->child(index); }
    int childCount() const override { return Own_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return Own_->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return Own_->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { Own_->setText(t, text); }
    QRect rect() const override { return Own_->rect(); }
    QAccessible::Role role() const override { return Own_->role(); }
    QAccessible::State state() const override { return Own_->state(); }
    QColor foregroundColor() const override { return Own_->foregroundColor(); }
    QColor backgroundColor() const override { return Own_->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int index, int* start, int* end) const override { OwnText()->selection(index, start, end); }
    int selectionCount() const override { return OwnText()->selectionCount(); }
    void addSelection(int start, int end) override { OwnText()->addSelection(start, end); }
    void removeSelection(int index) override { OwnText()->removeSelection(index); }
    void setSelection(int index, int start, int end) override { OwnText()->setSelection(index, start, end); }
    int cursorPosition() const override { return OwnText()->cursorPosition(); }
    void setCursorPosition(int position) override { OwnText()->setCursorPosition(position); }
    QString text(int start, int end) const override { return OwnText()->text(start, end); }
    int characterCount() const override { return OwnText()->characterCount(); }
    QRect characterRect(int offset) const override { return OwnText()->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return OwnText()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { OwnText()->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override {
        return OwnText()->attributes(offset, start, end);
    }

private:
    QAccessibleTextInterface* OwnText() const { return Own_->textInterface(); }
    QAccessibleInterface* Own_;
    QAccessible::Id OwnId_;
};

}  // namespace lintaro::platform
