#pragma once

#include <QByteArray>

namespace lintaro::test {

// Sends the application the locale-change event the desktop sends when the
// regional settings change.
void AnnounceLocaleChange();

// Sets LC_ALL for its lifetime and announces each change, then puts the old value back.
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
