#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/controls/modal_result.h"
#include "platform/forms/position_rules.h"

class QEventLoop;

namespace lintaro::platform {

class TButton;
class TMainMenu;

enum class TBorderStyle { bsSingle, bsDialog };
enum class TCloseAction { caNone, caHide };

// The base of every window: a fixed-size top-level QWidget whose controls stand
// on ClientArea() at 96-dpi pixel positions. Closing hides it (never deletes);
// Enter presses the Default button if there is one; Escape does nothing.
// Without a window manager, Alt+F4 closes it as a window manager would.
class TForm : public QWidget, public TModalResultTaker {
    Q_OBJECT
public:
    explicit TForm(const QString& name);
    ~TForm() override;

    void SetCaption(const QString& caption);
    QString Caption() const { return windowTitle(); }
    void SetClientSize(int width, int height);  // the area below the menu bar
    void SetBorderStyle(TBorderStyle style);
    void SetPosition(TPosition position);
    void SetMenu(TMainMenu* menu);          // placed above the client area
    QWidget* ClientArea() const { return Client_; }

    void Show();                            // visible, raised, activated, not modal
    // Disables control. Qt would hand its focus on to the next control; the form
    // is left without one instead, so its next activation focuses the first
    // enabled control in tab order.
    void DisableControl(QWidget* control);
    TModalResult ShowModal();               // nested loop; other windows take no input
    void SetModalResult(TModalResult result) override;  // during ShowModal, non-zero closes the form
    TModalResult ModalResult() const { return ModalResult_; }

    // The form's close handler; Action starts as caHide, caNone keeps it open.
    std::function<void(TForm* sender, TCloseAction& action)> OnClose;

    // The flags of the native window as the form is shown modally or not.
    Qt::WindowFlags NativeFlags(bool modal) const;

    // Defers building the form's controls: the slices run once each, in their
    // order, one per BuildNextSlice, and all that remain at the first showing
    // or when a deferred control (TBuilt) is first reached.
    void BuildInSlices(std::vector<std::function<void()>> slices);
    // Runs the next deferred slice; false when none ran: none was left, one
    // is running, or a window of the program could not be built.
    bool BuildNextSlice();
    bool HasSlicesLeft() const { return NextSlice_ < Slices_.size(); }
    // Runs every deferred slice left. Reaching a control builds it already;
    // this is for walking a form's children by name before it was shown.
    void EnsureBuilt();

    // Builds the controls and places the form by its position rule before its
    // first showing; keeps every form but the main one off the task bar.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The outer top-left that Position gives for an outer frame size.
    QPoint FirstShowPosition(QSize outerSize) const;
    void KeepFromMinimising();
    void PlaceAtFirstShow();
    void PlaceInnerArea(const QMargins& frame);
    void PlaceAfterFraming(const QMargins& frame);
    QPoint InnerPositionInDevicePixels(const QMargins& frame) const;
    qreal Scale() const;
    TRuleAreas RuleAreas(qreal scale) const;
    // Makes the native window where it does not exist yet, with the type it is shown as.
    void ApplyNativeWindowType(bool modal);
    // The window the activation goes to as the visible form closes, if the form has it to hand on.
    QWidget* TakingOverFromClosing() const;
    void Relayout();  // menu bar on top, client area below, fixed size
    TButton* DefaultButton() const;
    QWidget* Client_ = nullptr;
    TMainMenu* Menu_ = nullptr;
    QSize ClientSize_;
    TPosition Position_ = TPosition::poDesigned;
    bool Placed_ = false;
    QEventLoop* ModalLoop_ = nullptr;
    TModalResult ModalResult_ = mrNone;
    QPointer<QWidget> Opener_;  // the window active when the form was last shown modally
    std::vector<std::function<void()>> Slices_;
    std::size_t NextSlice_ = 0;
    bool Building_ = false;  // a slice is running: the controls it reaches are its own
};

}  // namespace lintaro::platform
