// The floors, shown as lintaro_latency shows the program's windows: a plain Qt
// window with a lesson's content (two of them, for a first showing after
// another window's) and a plain QDialog like the About box, opened by clicks
// on a main window that paints the program's main window with one QWidget.
#include <QApplication>

#include "../startup/main_window_painting.h"
#include "core/lesson_catalog.h"
#include "harness.h"
#include "plain_windows.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TMainWindowPainting main;
    TPlainLessonWindow first(&main, lintaro::LessonCatalog()[0]);
    TPlainLessonWindow second(&main, lintaro::LessonCatalog()[1]);
    TPlainDialog dialog(&main);
    main.OnButton = [&](int number) {
        if (number == 3) {
            dialog.exec();
            return;
        }
        QWidget& window = number == 1 ? static_cast<QWidget&>(first) : second;
        window.show();
        window.raise();
        window.activateWindow();
    };
    THarness harness;
    TScript& script = harness.Script;
    harness.Meter.WatchFirstFrame(&main);
    main.show();
    const auto button = [&main](int number) {
        return [&main, number] { return main.mapToGlobal(main.ButtonRect(number).center()); };
    };

    script.ReportSlicesAfterFirstFrame(QStringLiteral("floor"), SliceWatchMs);
    script.WaitUntilActive([&main] { return &main; });
    script.PressShift();
    script.Pause(200);
    const struct {
        const char* Label;
        int Button;
        QWidget* Window;
    } showings[] = {
        {"plain window, first", 1, &first},
        {"plain window, second", 2, &second},
        {"plain window, again", 1, &first},
        {"plain QDialog, first", 3, &dialog},
        {"plain QDialog, again", 3, &dialog},
    };
    for (const auto& showing : showings) {
        script.WaitUntilActive([&main] { return &main; });
        script.MeasuredClick(QLatin1String(showing.Label), button(showing.Button), showing.Window);
        script.Close([window = showing.Window] { return window; });
    }
    script.Start();
    return application.exec();
}
