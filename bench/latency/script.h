#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "showing_meter.h"
#include "xtest_input.h"

// A learner's actions, one after another, each started when the one before
// has shown its result: clicks and the window manager's Alt+F4 as real X
// input, some of them measured. Every wait is bounded; a run that times out
// says what it waited for and ends with status 3. The last step ends the loop.
class TScript : public QObject {
public:
    using TNext = std::function<void()>;
    using TStep = std::function<void(TNext next)>;
    using TWidgetOf = std::function<QWidget*()>;  // found when the step runs

    TScript(TShowingMeter& meter, TXTestInput& input);
    void Start();

    void Then(TStep step);
    void Pause(int milliseconds);
    // Checks condition every few milliseconds, or with everyTurn at every turn of the event loop.
    void WaitFor(QString what, std::function<bool()> condition, bool everyTurn = false);
    void WaitUntilActive(const TWidgetOf& window);
    // Prints the longest event-loop slice in the milliseconds after the first frame
    // of the window given to the meter's WatchFirstFrame, as "slice<TAB>label<TAB>ms".
    void ReportSlicesAfterFirstFrame(QString label, int milliseconds);
    void PressShift();  // the window manager's first key, see script.cpp
    // A left click at the centre of what point() gives, in global coordinates.
    void Click(std::function<QPoint()> point);
    void MeasuredClick(QString label, std::function<QPoint()> point, QWidget* opened);
    // A key pressed and released on the active window, measured from the release;
    // prints "typed<TAB>label<TAB>ms" too, how long after the first frame (see below) it was typed.
    void MeasuredKey(QString label, xcb_keysym_t key, QWidget* opened);
    // Waits for the first frame of the window given to the meter's WatchFirstFrame
    // and for window to be active, checking at every turn of the event loop.
    void WaitForFirstFrameAndActive(const TWidgetOf& window);
    // Alt+F4 to the active window until window hides.
    void Close(const TWidgetOf& window);
    // The same, measured from the close request to repainted's next frame.
    void MeasuredClose(QString label, const TWidgetOf& window, QWidget* repainted);

    static std::function<QPoint()> CentreOf(TWidgetOf control);

private:
    void RunFrom(std::size_t index);
    // Moves the pointer, presses the left button, then leaves the release to release.
    void Press(std::function<QPoint()> point, std::function<void(TNext next)> release);
    void TapAltF4(int attempt);
    void FailUnmeasured(const QString& label);  // unless the measurement armed now has ended
    [[noreturn]] static void Fail(const QString& what);
    TShowingMeter& Meter_;
    TXTestInput& Input_;
    std::vector<TStep> Steps_;
};
