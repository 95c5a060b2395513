/*
 * Gives each test its own program and works it through its widgets: lessons open by a mouse click
 * on their button, and grades are read from the main window's labels.
 */
#include "ui_fixture.h"

#include <QTest>

#include "ui/lesson_form.h"
#include "ui/lesson_windows.h"
#include "ui/unit1.h"

namespace lintaro::ui::test {

void LintaroTest::SetUp() {
    Lintaro = std::make_unique<TLintaro>();
}

void LintaroTest::TearDown() {
    Lintaro.reset();
}

void LintaroTest::ShowMainWindow() {
    ShowActive(Form1);
}

void LintaroTest::OpenLesson(int number) {
    platform::TButton* button = Form1->findChild<platform::TButton*>(QStringLiteral("Button%1").arg(number));
    // A failed ASSERT leaves only this helper; the calling test goes on unless it checks for fatal
    // failures.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(WaitUntilActive(LessonWindow(number)));
}

void LintaroTest::CloseLesson(int number) {
    CloseAsTheWindowManagerDoes(LessonWindow(number));
}

QString LintaroTest::GradeCellText(int number) {
    return Form1->findChild<QLabel*>(QStringLiteral("StaticText%1").arg(number))->text();
}

QString LintaroTest::AverageText() {
    return Form1->StaticText10->text();
}

}  // namespace lintaro::ui::test
