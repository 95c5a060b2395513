#include "platform/forms/main_menu.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/forms/form.h"

namespace lintaro::platform {

namespace {

// A drop-down opened by its Alt shortcut opens while Alt is still down. With a
// screen reader listening to keys, Qt's accessibility bridge holds each key
// event until the reader answers, then posts it again to its window, and Qt
// hands a window's keys to the open drop-down, which closes on an Alt press:
// the press of the Alt that opened it, answered after the shortcut had acted,
// closed it (with Orca, Alt and the letter given back to back: 137 of 150
// opens). A press of Alt before its release is that same Alt and is left out;
// an Alt pressed after the release closes the drop-down as before.
class TOpeningAltKept final : public QObject {
public:
    explicit TOpeningAltKept(QMenu* menu) : QObject(menu) { menu->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                AltDown_ = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
                return false;
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                const auto* key = static_cast<const QKeyEvent*>(event);
                const bool alt = key->key() == Qt::Key_Alt;
                if (alt && AltDown_ && event->type() == QEvent::KeyPress) return true;
                if (alt || !key->modifiers().testFlag(Qt::AltModifier)) AltDown_ = false;
                return false;
            }
            default:
                return false;
        }
    }

private:
    bool AltDown_ = false;  // since the drop-down opened, by the keys it was given
};

}  // namespace

TMainMenu::TMainMenu(TForm* form, const QString& name) : QMenuBar(form) {
    setObjectName(name);
    setNativeMenuBar(false);  // the menu is part of the window's height
    form->SetMenu(this);
}

QMenu* TMainMenu::AddItem(const QString& name, const QString& caption) {
    QMenu* menu = addMenu(caption);
    menu->setObjectName(name);
    new TOpeningAltKept(menu);
    return menu;
}
QAction* TMainMenu::AddActionItem(QMenu* menu, const QString& name, TAction* action) {
    // The item carries its own name and mirrors the action's caption and state.
    auto* item = new QAction(action->text(), menu);
    item->setObjectName(name);
    const auto mirror = [item, action] {
        item->setText(action->text());
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    };
    connect(action, &QAction::changed, item, mirror);
    connect(item, &QAction::triggered, action, &QAction::trigger);
    menu->addAction(item);
    return item;
}

QAction* TMainMenu::AddSeparator(QMenu* menu, const QString& name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

}  // namespace lintaro::platform
