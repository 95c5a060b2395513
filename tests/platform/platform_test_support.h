#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <functional>
#include <ostream>

#include "platform/application.h"
#include "platform/form.h"

// Readable values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QPoint& p, std::ostream* out) { *out << '(' << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QSize& s, std::ostream* out) { *out << s.width() << 'x' << s.height(); }
inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << '(' << r.x() << ", " << r.y() << ") " << r.width() << 'x' << r.height();
}

namespace lintaro::platform::testing {

// A form the application can create (CreateForm needs a default constructor).
struct TPlainForm : TForm {
    TPlainForm() : TForm(QStringLiteral("PlainForm")) { SetClientSize(200, 100); }
};

// Calls onModal once with the first modal widget that appears while it lives,
// polling from the event loop (a modal window runs a nested loop of its own).
class TModalWatch {
public:
    explicit TModalWatch(std::function<void(QWidget*)> onModal) : OnModal_(std::move(onModal)) {
        QObject::connect(&Poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || Seen_) return;
            Seen_ = true;
            Poll_.stop();
            OnModal_(modal);
        });
        Poll_.start(5);
    }
    bool Seen() const { return Seen_; }

private:
    std::function<void(QWidget*)> OnModal_;
    QTimer Poll_;
    bool Seen_ = false;
};

// Runs the application's loop; false if it had to be stopped after limit.
inline bool RunUntilTerminated(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    bool stopped = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&stopped] {
        stopped = true;
        QCoreApplication::exit(1);
    });
    safety.start(limit);
    Application->Run();
    return !stopped;
}

inline void ShowActive(TForm* form) {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
}

// A click that goes through the window system, so a modal window can refuse it.
inline void ClickThroughWindow(QWidget* control) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
}

// The close a window manager sends when the title-bar close is pressed.
inline void CloseFromTitleBar(QWidget* window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

}  // namespace lintaro::platform::testing
