/*
 * Replaces LC_ALL for a scope, recording whether it was set so an unset variable isn't left empty.
 */
#include "support/locale.h"

#include <QtGlobal>

namespace lintaro::test {

TScopedLocale::TScopedLocale(const char* name) : Saved_(qgetenv("LC_ALL")), WasSet_(qEnvironmentVariableIsSet("LC_ALL")) {
    qputenv("LC_ALL", name);
}

TScopedLocale::~TScopedLocale() {
    if (WasSet_) qputenv("LC_ALL", Saved_); else qunsetenv("LC_ALL");
}

}  // namespace lintaro::test
