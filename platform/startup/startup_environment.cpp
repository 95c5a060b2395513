#include "platform/startup/startup_environment.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QList>
#include <cmath>
#include <cstdio>

namespace lintaro::platform {

namespace {

// Read as Qt reads it.
bool UsableScaleFactor(const QByteArray& text) {
    bool number = false;
    const double factor = text.toDouble(&number);
    return number && std::isfinite(factor) && factor >= SmallestScaleFactor && factor <= LargestScaleFactor;
}

// A list separated by ';' of factors, each alone or as SCREEN=FACTOR.
bool UsableScreenScaleFactors(const QByteArray& text) {
    for (const QByteArray& entry : text.split(';')) {
        if (entry.isEmpty()) continue;
        if (!UsableScaleFactor(entry.mid(entry.lastIndexOf('=') + 1))) return false;
    }
    return true;
}

void DropUnless(const char* variable, bool (*usable)(const QByteArray&)) {
    const QByteArray value = qgetenv(variable);
    if (value.isEmpty() || usable(value)) return;
    std::fprintf(stderr, "Lintaro: %s=%s is ignored: a scale factor must be a number from %g to %g\n", variable,
                 value.constData(), SmallestScaleFactor, LargestScaleFactor);
    qunsetenv(variable);
}

}  // namespace

void DropUnusableScaleFactors() {
    // Measured on Xvfb (the main window is 492 x 372 at 1): -1 gave a window
    // 65376 pixels square; 0, 0.001, nan and inf showed no window and idled
    // for ever; 1e6 a window 32767 pixels square. QT_SCREEN_SCALE_FACTORS=inf
    // showed no window either, and 1e6 the 32767-pixel one. At 0.25 the main
    // window is 123 x 93, at 8 it is 3936 x 2976, which an 8K screen holds.
    DropUnless("QT_SCALE_FACTOR", UsableScaleFactor);
    DropUnless("QT_SCREEN_SCALE_FACTORS", UsableScreenScaleFactors);
}

void WarnWithoutCyrillicFont() {
    if (!QFontDatabase::families(QFontDatabase::Cyrillic).isEmpty()) return;
    std::fputs("Lintaro: no installed font has Cyrillic letters, so the text cannot be read; "
               "install the package fonts-liberation2\n",
               stderr);
}

}  // namespace lintaro::platform
