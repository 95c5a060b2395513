// Builds the program's real windows (best on the offscreen platform), drives
// them as a learner would and saves pictures of them as PNG files:
//
//   lintaro_screenshots OUTPUT_FOLDER

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <string>

#include "core/lesson_catalog.h"
#include "platform/controls/controls.h"
#include "platform/startup/application.h"
#include "ui/lesson_form.h"
#include "ui/lesson_windows.h"
#include "ui/shell.h"
#include "ui/unit1.h"
#include "ui/unit4.h"
#include "ui/unit9.h"

namespace {

using namespace lintaro;
using namespace lintaro::ui;

// A lesson as the pictures show it: which of its three answers are right.
struct TLessonAttempt {
    int Number;
    bool Right[3];
};

// Graded 5, 4 and 3; the first is also the lesson pictured with its answers.
constexpr TLessonAttempt Attempts[] = {
    {1, {true, true, true}},
    {2, {true, false, true}},
    {3, {false, true, false}},
};

QString WrongAnswer(const std::string& key) {
    return key == "0" ? QStringLiteral("1") : QStringLiteral("0");
}

void Settle() {
    QCoreApplication::processEvents();
}

bool Save(QWidget* window, const QDir& folder, const char* name) {
    Settle();
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (window->grab().save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// Opens the lesson from its main-window button and types the three answers.
TLessonForm* TypeAnswers(const TLessonAttempt& attempt) {
    const TLesson& lesson = LessonByNumber(attempt.Number);
    Form1->findChild<platform::TButton*>(QString::fromStdString(lesson.ButtonName))->click();
    TLessonForm* window = LessonWindow(attempt.Number);
    platform::TEdit* const edits[] = {window->Edit1, window->Edit2, window->Edit3};
    for (int task = 0; task < 3; ++task) {
        const std::string& key = lesson.Tasks[task].AnswerKey;
        edits[task]->setText(attempt.Right[task] ? QString::fromStdString(key) : WrongAnswer(key));
    }
    Settle();
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    platform::TApplication application(argc, argv);
    application.Initialize();
    TLintaro lintaro;

    bool saved = true;
    Form1->Show();
    saved &= Save(Form1, folder, "main-window.png");

    for (const TLessonAttempt& attempt : Attempts) {
        TLessonForm* window = TypeAnswers(attempt);
        if (&attempt == &Attempts[0]) saved &= Save(window, folder, "lesson-window.png");
        window->close();  // hands the answers in
    }
    saved &= Save(Form1, folder, "main-window-graded.png");

    Form9->Show();
    saved &= Save(Form9, folder, "code-table.png");
    Form9->close();

    AboutBox->Show();
    saved &= Save(AboutBox, folder, "about-box.png");
    AboutBox->close();

    return saved ? 0 : 1;
}
