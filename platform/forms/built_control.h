#pragma once

#include "platform/forms/form.h"

namespace lintaro::platform {

// A form's control whose building the form defers: reaching it builds the
// form's remaining controls first, so a caller never meets it missing.
template <class TControl>
class TBuilt {
public:
    explicit TBuilt(TForm& form) : Form_(form) {}
    TBuilt(const TBuilt&) = delete;
    TBuilt& operator=(const TBuilt&) = delete;

    TBuilt& operator=(TControl* control) {
        Control_ = control;
        return *this;
    }
    operator TControl*() const {
        Form_.EnsureBuilt();
        return Control_;
    }
    TControl* operator->() const { return *this; }

private:
    TForm& Form_;
    TControl* Control_ = nullptr;
};

}  // namespace lintaro::platform
