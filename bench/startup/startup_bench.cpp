// The program's start-up as the program does it: application set-up, all
// twelve windows created, the main window shown; ends after its first paint.
#include "first_paint_exit.h"
#include "platform/startup/application.h"
#include "ui/shell.h"
#include "ui/unit1.h"

int main(int argc, char** argv) {
    lintaro::platform::TApplication application(argc, argv);
    application.Initialize();
    lintaro::ui::TLintaro lintaro;
    TFirstPaintExit exitAfterPaint;
    lintaro::ui::Form1->installEventFilter(&exitAfterPaint);
    application.Run();
    return 0;
}
