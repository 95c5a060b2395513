#include "platform/startup/regional_settings.h"

#include <QLocale>

namespace lintaro::platform {

namespace {

// The numeric locale as the environment names it, by the C library's
// precedence (LC_ALL, then LC_NUMERIC, then LANG); Qt's system locale where
// none is set.
QLocale NumericLocale() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QByteArray name = qgetenv(variable);
        if (!name.isEmpty()) return QLocale(QString::fromLocal8Bit(name));
    }
    return QLocale::system();
}

}  // namespace

QString DecimalSeparator() {
    const QString separator = NumericLocale().decimalPoint().left(1);
    return separator.isEmpty() ? QStringLiteral(".") : separator;
}

}  // namespace lintaro::platform
