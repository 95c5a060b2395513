#pragma once

#include <QMenu>
#include <QMenuBar>

#include "platform/controls/controls.h"

namespace lintaro::platform {

class TForm;

// The form's menu bar. Items are top-level drop-downs; "-" adds a separator.
class TMainMenu : public QMenuBar {
    Q_OBJECT
public:
    TMainMenu(TForm* form, const QString& name);
    QMenu* AddItem(const QString& name, const QString& caption);
    static QAction* AddActionItem(QMenu* menu, const QString& name, TAction* action);
    static QAction* AddSeparator(QMenu* menu, const QString& name);
};

}  // namespace lintaro::platform
