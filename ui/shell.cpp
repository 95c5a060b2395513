#include "ui/shell.h"

#include <QGuiApplication>
#include <QIcon>
#include <cstdio>
#include <memory>

#include "platform/forms/form_completion.h"
#include "platform/startup/application.h"
#include "platform/startup/desktop_session.h"
#include "platform/startup/regional_settings.h"
#include "platform/startup/startup_environment.h"
#include "ui/lesson_windows.h"
#include "ui/program_icon.h"
#include "ui/text.h"
#include "ui/unit1.h"
#include "ui/unit10.h"
#include "ui/unit11.h"
#include "ui/unit12.h"
#include "ui/unit2.h"
#include "ui/unit3.h"
#include "ui/unit4.h"
#include "ui/unit5.h"
#include "ui/unit6.h"
#include "ui/unit7.h"
#include "ui/unit8.h"
#include "ui/unit9.h"

namespace lintaro::ui {

using platform::Application;

namespace {

// Creates a window through the application object and clears its reference
// when the window is destroyed.
template <class TWindow>
void Create(TWindow*& reference) {
    Application->CreateForm(reference);
    // The lambda refers to the caller's pointer itself, so that pointer must outlive the window;
    // CreateWindows passes globals, which do.
    QObject::connect(reference, &QObject::destroyed, [&reference] { reference = nullptr; });
}

// The twelve windows in their creation order; the first created is the main window.
void CreateWindows() {
    Create(Form1);
    Create(Form2);
    Create(Form3);
    Create(AboutBox);
    Create(Form4);
    Create(Form5);
    Create(Form6);
    Create(Form7);
    Create(Form9);
    Create(Form8);
    Create(Form10);
    Create(Form11);
    CheckLessonWindows(Application->Forms());
    platform::CompleteAfterFirstPaint(Form1, Application->Forms());
}

}  // namespace

TLintaro::TLintaro() {
    Grading_.Board.SetDecimalSeparator(Utf8(platform::DecimalSeparator()));
    Grading = &Grading_;
    Application->SetTitle(QStringLiteral("Lintaro"));
    // Named as the installed desktop entry, io.lintaro.lintaro.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.lintaro.lintaro"));
    Application->setWindowIcon(QIcon(ProgramIconPixmap()));
    try {
        CreateWindows();
    } catch (...) {
        DestroyWindows();
        throw;
    }
}

TLintaro::~TLintaro() {
    DestroyWindows();
}

void TLintaro::DestroyWindows() {
    // Windows go first: TForm1's destructor detaches its observer through Grading and skips that
    // step when the pointer is null.
    Application->DestroyForms();
    Grading = nullptr;
}

int CreateWindowsAndRun() {
    int status = 1;
    Application->RunGuarded([&status] {
        TLintaro lintaro;
        status = Application->Run();
    });
    return status;
}

int RunLintaro(int argc, char** argv) {
    platform::DropUnusableScaleFactors();
    platform::RefuseSessionBusAutolaunch();
    if (const QByteArray failure = platform::ChooseDesktopPlatform(); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", failure.constData());
        return 1;
    }
    // Qt would take options such as -reverse or -stylesheet FILE from the
    // command line; the program takes none, so Qt sees its name alone.
    char* qtArguments[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    int qtArgumentCount = qtArguments[0] ? 1 : 0;
    std::unique_ptr<platform::TApplication> application;
    {
        const platform::TPlatformStartGuard guard;
        application = std::make_unique<platform::TApplication>(qtArgumentCount, qtArguments);
    }
    platform::WarnWithoutCyrillicFont();
    if (!application->RunGuarded([&application] { application->Initialize(); })) return 1;
    return CreateWindowsAndRun();
}

}  // namespace lintaro::ui
