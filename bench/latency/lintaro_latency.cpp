// The program's windows as a learner opens them, on the running desktop:
// lessons, the code table, the About box, each from the real X input that
// opens it to its first frame; and each lesson's close to the main window's
// repainted grade cell. Prints one line per showing (see showing_meter.h).
// Given "key-at-first-paint" or "key-a-second-later", it measures one showing
// only: the first lesson opened by Space on the main window's focused first
// button, typed as soon as the main window has sent its first frame and is
// active, or a second after that.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "core/lesson_catalog.h"
#include "harness.h"
#include "platform/forms/form.h"
#include "platform/startup/application.h"
#include "ui/shell.h"

namespace {

QString Name(const std::string& name) {
    return QString::fromStdString(name);
}

}  // namespace

int main(int argc, char** argv) {
    lintaro::platform::TApplication application(argc, argv);
    application.Initialize();
    lintaro::ui::TLintaro lintaro;
    THarness harness;
    TScript& script = harness.Script;
    harness.Meter.WatchFirstFrame(lintaro::platform::Application->MainForm());

    QWidget* main = lintaro::platform::Application->MainForm();
    const auto& lessons = lintaro::LessonCatalog();
    const auto window = [](const lintaro::TLesson& lesson) { return TopLevelNamed(Name(lesson.WindowName)); };
    const auto lessonButton = [main](const lintaro::TLesson& lesson) {
        return TScript::CentreOf([main, &lesson] { return ChildNamed(main, Name(lesson.ButtonName)); });
    };
    // Each lesson opens once per run: the code table is opened from a lesson after the first three.
    const auto* codes = &lessons[0];
    for (const lintaro::TLesson& lesson : lessons)
        if (lesson.HasCodesButton && lesson.Number > 3) {
            codes = &lesson;
            break;
        }
    QWidget* codesWindow = window(*codes);
    QWidget* codeTable = TopLevelNamed(QStringLiteral("Form9"));
    QWidget* aboutBox = TopLevelNamed(QStringLiteral("AboutBox"));

    const QString keyMode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (keyMode == QLatin1String("key-at-first-paint") || keyMode == QLatin1String("key-a-second-later")) {
        constexpr xcb_keysym_t Space = 0x20;
        script.WaitForFirstFrameAndActive([main] { return main; });
        if (keyMode == QLatin1String("key-a-second-later")) script.Pause(1000);
        script.MeasuredKey(keyMode, Space, window(lessons[0]));
        script.Start();
        application.Run();
        return 0;
    }
    script.ReportSlicesAfterFirstFrame(QStringLiteral("program"), SliceWatchMs);
    script.WaitUntilActive([main] { return main; });
    script.PressShift();
    script.Pause(200);
    static const char* const Ordinals[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
        QWidget* lesson = window(lessons[i]);
        script.MeasuredClick(QStringLiteral("%1 lesson").arg(QLatin1String(Ordinals[i])), lessonButton(lessons[i]),
                             lesson);
        script.MeasuredClose(QStringLiteral("lesson closed, grade cell repainted"), [lesson] { return lesson; }, main);
    }
    script.MeasuredClick(QStringLiteral("fourth lesson"), lessonButton(*codes), codesWindow);
    for (const char* showing : {"code table, first", "code table, again"}) {
        script.WaitUntilActive([codesWindow] { return codesWindow; });
        script.MeasuredClick(QLatin1String(showing),
                             TScript::CentreOf([codesWindow] { return ChildNamed(codesWindow, "Button1"); }),
                             codeTable);
        script.Close([codeTable] { return codeTable; });
    }
    script.MeasuredClose(QStringLiteral("lesson closed, grade cell repainted"), [codesWindow] { return codesWindow; },
                         main);

    auto* menuBar = main->findChild<QMenuBar*>();
    QAction* file = menuBar->actions().value(0);
    for (const char* showing : {"About box, first", "About box, again"}) {
        script.WaitUntilActive([main] { return main; });
        script.Click([menuBar, file] { return menuBar->mapToGlobal(menuBar->actionGeometry(file).center()); });
        script.WaitFor(QStringLiteral("the File menu"), [file] { return file->menu()->isVisible(); });
        script.Pause(200);
        script.MeasuredClick(QLatin1String(showing), [file] {
            QMenu* menu = file->menu();
            return menu->mapToGlobal(menu->actionGeometry(menu->actions().value(0)).center());
        }, aboutBox);
        script.Close([aboutBox] { return aboutBox; });
    }
    script.Start();
    application.Run();
    return 0;
}
