#include "support/window_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "platform/startup/application.h"

namespace lintaro::test {

bool WaitUntilActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

void ShowActive(platform::TForm* form) {
    // The offscreen platform never deactivates a window it hides, as a window
    // system does: Qt still takes the hidden window for the focused one, and
    // showing it again activates nothing. A scratch window shown first takes
    // that focus, as another window would on a desktop.
    if (form->windowHandle() && QGuiApplication::focusWindow() == form->windowHandle() && !form->isVisible()) {
        QWindow scratch;
        scratch.show();
        EXPECT_TRUE(QTest::qWaitFor([&scratch] { return QGuiApplication::focusWindow() == &scratch; }));
    }
    form->Show();
    EXPECT_TRUE(WaitUntilActive(form)) << form->objectName().toStdString() << " did not become active";
}

void ClickThroughWindow(QWidget* control) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(window, control->rect().center()));
}

void CloseAsTheWindowManagerDoes(QWidget* window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

void TypeText(QWidget* target, const QString& text) {
    // The key code is left unknown because the text carries the character. One QChar goes out at a
    // time, so a character beyond the BMP would arrive as two events.
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

bool EndsByItself(const std::function<void()>& run, std::chrono::milliseconds limit) {
    bool stopped = false;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&stopped] {
        stopped = true;
        QCoreApplication::exit(1);
    });
    bound.start(limit);
    run();
    return !stopped;
}

bool RunLoopUntilItEnds(std::chrono::milliseconds limit) {
    return EndsByItself([] { platform::Application->Run(); }, limit);
}

}  // namespace lintaro::test
