#pragma once

#include "platform/forms/form.h"

namespace lintaro::test {

// A form the application can create (CreateForm needs a default constructor).
struct TPlainForm : platform::TForm {
    TPlainForm() : TForm(QStringLiteral("PlainForm")) { SetClientSize(200, 100); }
};

}  // namespace lintaro::test
