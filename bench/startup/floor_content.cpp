// A third reference: the main window's content (the same strings in the same
// faces) painted by one QWidget, so that what the program spends beyond it is
// what its controls and windows cost.
#include <QApplication>

#include "first_paint_exit.h"
#include "main_window_painting.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TMainWindowPainting window;
    TFirstPaintExit exitAfterPaint;
    window.installEventFilter(&exitAfterPaint);
    window.show();
    return application.exec();
}
