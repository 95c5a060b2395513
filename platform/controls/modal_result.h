#pragma once

namespace lintaro::platform {

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

// The window a button with a modal result answers: a form shown modally
// closes when its result becomes other than mrNone.
class TModalResultTaker {
public:
    virtual void SetModalResult(TModalResult result) = 0;

protected:
    ~TModalResultTaker() = default;
};

}  // namespace lintaro::platform
