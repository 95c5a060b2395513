// The floor: the least a Qt Widgets program does to show one window.
#include <QApplication>
#include <QWidget>

#include "first_paint_exit.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(492, 354);
    TFirstPaintExit exitAfterPaint;
    window.installEventFilter(&exitAfterPaint);
    window.show();
    return application.exec();
}
