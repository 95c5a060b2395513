#pragma once

#include <exception>
#include <functional>

namespace lintaro::platform {

class TForm;

// What a form asks of the program that owns it: which form is the main one,
// ending the program, the guard that shows what a handler throws, and ending
// the program when a form could not be built.
class TFormOwner {
public:
    virtual TForm* MainForm() const = 0;
    virtual void Terminate() = 0;
    // Runs body, showing what it throws; false when it threw.
    virtual bool RunGuarded(const std::function<void()>& body) = 0;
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

// Calls a window's handler so that what it throws is shown (or, for EAbort,
// swallowed) right there instead of unwinding through Qt's own frames, which
// are built without exception support. False when the handler threw.
inline bool CallHandler(const std::function<void()>& handler) {
    if (!handler) return true;
    if (!FormOwner) {
        handler();
        return true;
    }
    return FormOwner->RunGuarded(handler);
}

}  // namespace lintaro::platform
