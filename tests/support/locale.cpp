/*
 * Swaps LC_ALL and tells the application through sendEvent, which delivers before it returns, so
 * handlers have already run when the next line of a test does.
 */
#include "support/locale.h"

#include <QCoreApplication>
#include <QEvent>

namespace lintaro::test {

void AnnounceLocaleChange() {
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

TScopedLocale::TScopedLocale(const char* name) : Saved_(qgetenv("LC_ALL")), WasSet_(qEnvironmentVariableIsSet("LC_ALL")) {
    qputenv("LC_ALL", name);
    AnnounceLocaleChange();
}

TScopedLocale::~TScopedLocale() {
    // An unset variable is removed again, since setting it to empty would be a different state.
    if (WasSet_) qputenv("LC_ALL", Saved_); else qunsetenv("LC_ALL");
    AnnounceLocaleChange();
}

}  // namespace lintaro::test
