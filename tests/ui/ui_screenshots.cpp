// Renders every window of the program to PNG for a person to look at:
//   ui_screenshots [folder [suffix]]   (default /tmp/lintaro-shots, no suffix)
// Run with QT_QPA_PLATFORM=offscreen; QT_SCALE_FACTOR=2 gives the large pictures.
#include <QDir>
#include <QTest>

#include "platform/application.h"
#include "platform/form.h"
#include "ui/shell.h"

int main(int argc, char** argv) {
    lintaro::platform::TApplication application(argc, argv);
    application.Initialize();
    const QStringList args = QCoreApplication::arguments();
    const QString folder = args.value(1, QStringLiteral("/tmp/lintaro-shots"));
    const QString suffix = args.value(2);
    QDir().mkpath(folder);
    lintaro::ui::TLintaro lintaro;
    for (lintaro::platform::TForm* form : lintaro::platform::Application->Forms()) {
        form->show();
        if (!QTest::qWaitForWindowExposed(form)) return 1;
        QApplication::processEvents();
        const QString file = folder + '/' + form->objectName() + suffix + QStringLiteral(".png");
        if (!form->grab().save(file)) return 1;
        form->hide();
    }
    return 0;
}
