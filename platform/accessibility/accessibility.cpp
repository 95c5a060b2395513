#include "platform/accessibility/accessibility.h"

#include <QAccessible>
#include <QApplication>

#include "platform/accessibility/accessible_factory.h"
#include "platform/accessibility/bridge_watch.h"
#include "platform/accessibility/late_session_bus.h"
#include "platform/forms/form.h"

namespace lintaro::platform {
namespace {

// Qt tells a reader of a new focus only where a control takes it. A form that
// is the focus object itself is announced as the focus here: without it,
// Orca's where-am-I in the main window with every button disabled spoke the
// menu bar ("строка меню"), which it still took for focused since the menu.
void ReportFormFocus(QObject* now) {
    if (auto* form = qobject_cast<TForm*>(now); form && !QApplication::focusWidget()) {
        QAccessibleEvent focus(form, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

}  // namespace

void InstallAccessibility() {
    // Qt 6.4 reads org.a11y.Status once, at start-up, and never hears it change:
    // a screen reader started after the program (which sets ScreenReaderEnabled)
    // never found it. The program joins the accessibility bus wherever the
    // desktop has one, as other toolkits' programs do.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    BuildBridgeWithoutWaiting();
    WatchBridgeActivation();
    QAccessible::installFactory(AccessibleFor);
    QObject::connect(qApp, &QGuiApplication::focusObjectChanged, qApp, ReportFormFocus);
}

}  // namespace lintaro::platform

