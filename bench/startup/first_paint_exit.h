#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <ctime>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

// Once the watched window has painted for the first time (its whole tree: the
// queued call runs after the paint pass that the first Paint event begins),
// prints CLOCK_MONOTONIC in nanoseconds and ends the event loop. Under
// callgrind, collection stops there, so the count ends at the first paint
// rather than after the program's teardown.
class TFirstPaintExit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !Seen_) {
            Seen_ = true;
            QTimer::singleShot(0, [] {
                CALLGRIND_TOGGLE_COLLECT;
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool Seen_ = false;
};
