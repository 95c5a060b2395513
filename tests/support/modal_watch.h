#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

namespace lintaro::test {

// Calls onModal once with the first modal window shown while the watch lives,
// from inside that window's nested loop (a modal showing blocks its caller).
// A modal window still shown limit after onModal returned fails the test and
// is closed, so a showing that nothing ends cannot hang the suite.
class TModalWatch {
public:
    explicit TModalWatch(std::function<void(QWidget* modal)> onModal,
                         std::chrono::milliseconds limit = std::chrono::seconds(5));
    TModalWatch(const TModalWatch&) = delete;
    TModalWatch& operator=(const TModalWatch&) = delete;

    // Whether a modal window has come up.
    bool Seen() const { return Seen_; }

private:
    void Poll();

    std::function<void(QWidget*)> OnModal_;
    std::chrono::milliseconds Limit_;
    QTimer Poll_;
    QPointer<QWidget> Modal_;
    QElapsedTimer SinceHandled_;
    bool Seen_ = false;
};

}  // namespace lintaro::test
