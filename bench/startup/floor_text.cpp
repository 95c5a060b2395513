// A second reference: the floor plus one line of Cyrillic text, so that the
// font system's start-up (fontconfig, the font database, one font engine) is
// paid as it is by any program that shows text.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "first_paint_exit.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(492, 354);
    QLabel label(QStringLiteral("Оценка"), &window);
    TFirstPaintExit exitAfterPaint;
    window.installEventFilter(&exitAfterPaint);
    window.show();
    return application.exec();
}
