#pragma once

#include <QByteArray>

namespace lintaro::test {

// Sets LC_ALL for its lifetime, then puts the old value back.
class TScopedLocale {
public:
    explicit TScopedLocale(const char* name);
    ~TScopedLocale();
    TScopedLocale(const TScopedLocale&) = delete;
    TScopedLocale& operator=(const TScopedLocale&) = delete;

private:
    QByteArray Saved_;
    bool WasSet_;
};

}  // namespace lintaro::test
