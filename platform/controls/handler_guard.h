#pragma once

#include <functional>

namespace lintaro::platform {

// Runs an event handler of the program so that what it throws is shown, or
// swallowed for an abort, where it was thrown.
class THandlerGuard {
public:
    // Runs body, showing what it throws; false when it threw.
    virtual bool RunGuarded(const std::function<void()>& body) = 0;

protected:
    ~THandlerGuard() = default;
};

// The guard every control's handler runs under, set while the application object exists.
extern THandlerGuard* HandlerGuard;

// Calls a control's handler so that what it throws is shown (or, for EAbort,
// swallowed) right there instead of unwinding through Qt's own frames, which
// are built without exception support. False when the handler threw.
inline bool CallHandler(const std::function<void()>& handler) {
    if (!handler) return true;
    if (!HandlerGuard) {
        handler();
        return true;
    }
    return HandlerGuard->RunGuarded(handler);
}

}  // namespace lintaro::platform
