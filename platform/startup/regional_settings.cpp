#include "platform/startup/regional_settings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace lintaro::platform {

namespace {

// The numeric locale as the environment names it now. Qt reads the system
// locale once per process, so a later change is read here by the C library's
// precedence (LC_ALL, then LC_NUMERIC, then LANG).
QLocale NumericLocale() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QByteArray name = qgetenv(variable);
        if (!name.isEmpty()) return QLocale(QString::fromLocal8Bit(name));
    }
    return QLocale::system();
}

}  // namespace

TRegionalSettings::TRegionalSettings(QObject* parent) : QObject(parent) {
    Read();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool TRegionalSettings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) Read();
    return false;
}

void TRegionalSettings::Read() {
    QString separator = NumericLocale().decimalPoint().left(1);
    if (separator.isEmpty()) separator = QStringLiteral(".");
    if (separator == DecimalSeparator_) return;
    DecimalSeparator_ = separator;
    emit DecimalSeparatorChanged(separator);
}

}  // namespace lintaro::platform
