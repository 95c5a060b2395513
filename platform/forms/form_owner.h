#pragma once

#include <exception>

#include "platform/controls/handler_guard.h"

namespace lintaro::platform {

class TForm;

// What a form asks of the program that owns it: which form is the main one,
// ending the program, the guard that shows what a handler throws, and ending
// the program when a form could not be built.
class TFormOwner : public THandlerGuard {
public:
    virtual TForm* MainForm() const = 0;
    virtual void Terminate() = 0;
    // Building a form's controls threw: the program was not created. Every
    // window is hidden, the exception shown, and the loop ends with status 1.
    virtual void FailCreation(const std::exception& e) = 0;
    // Whether FailCreation was called: no window may be shown any more.
    virtual bool CreationFailed() const = 0;

protected:
    ~TFormOwner() = default;
};

// The owner of every form, set while the application object exists.
extern TFormOwner* FormOwner;

}  // namespace lintaro::platform
