#include "ui_fixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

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
    Form1->Show();
    ASSERT_TRUE(WaitUntilActive(Form1));
}

void LintaroTest::OpenLesson(int number) {
    platform::TButton* button = Form1->findChild<platform::TButton*>(QStringLiteral("Button%1").arg(number));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(WaitUntilActive(LessonWindow(number)));
}

void LintaroTest::CloseLesson(int number) {
    CloseAsTheWindowManagerDoes(LessonWindow(number));
}

void CloseAsTheWindowManagerDoes(QWidget* window) {
    QCloseEvent close;
    QApplication::sendEvent(window->windowHandle(), &close);
}

void LintaroTest::Type(QWidget* target, const QString& text) {
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QString LintaroTest::GradeCellText(int number) {
    return Form1->findChild<QLabel*>(QStringLiteral("StaticText%1").arg(number))->text();
}

QString LintaroTest::AverageText() {
    return Form1->StaticText10->text();
}

namespace {

QWidget* ShownModalWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowModality() == Qt::ApplicationModal) return window;
    return nullptr;
}

}  // namespace

void WhenModal(std::function<void(QWidget* modal)> action, int timeoutMs) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, action = std::move(action), timeoutMs] {
        if (QWidget* modal = ShownModalWindow()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window appeared";
        }
    });
    timer->start(10);
}

ModalCatcher::ModalCatcher() {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [caught = Caught_] {
        if (QWidget* modal = ShownModalWindow()) {
            ++*caught;
            modal->close();
        }
    });
    timer->start(20);
    Timer_ = timer;
}

ModalCatcher::~ModalCatcher() {
    delete Timer_;
}

bool WaitUntilActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

void ClickThroughWindow(QWidget* widget) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(window, widget->rect().center()));
}

}  // namespace lintaro::ui::test
