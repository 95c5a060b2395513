#include "platform/forms/main_menu.h"

#include "platform/forms/form.h"

namespace lintaro::platform {

TMainMenu::TMainMenu(TForm* form, const QString& name) : QMenuBar(form) {
    setObjectName(name);
    setNativeMenuBar(false);  // the menu is part of the window's height
    form->SetMenu(this);
}

QMenu* TMainMenu::AddItem(const QString& name, const QString& caption) {
    QMenu* menu = addMenu(caption);
    menu->setObjectName(name);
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
