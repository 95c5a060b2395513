#include "platform/forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/announcements/window_shown.h"
#include "platform/controls/controls.h"
#include "platform/forms/form_owner.h"
#include "platform/forms/input_across_closing.h"
#include "platform/forms/main_menu.h"
#include "platform/x11/frames.h"
#include "platform/x11/title_bar.h"
#include "platform/x11/window_manager.h"

namespace lintaro::platform {

namespace {

Qt::WindowFlags WindowFlagsFor(TBorderStyle style) {
    constexpr Qt::WindowFlags titleBar = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (style) {
        case TBorderStyle::bsDialog:
            return Qt::Dialog | titleBar | Qt::WindowCloseButtonHint;
        case TBorderStyle::bsSingle:
            break;
    }
    return Qt::Window | titleBar | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
           Qt::WindowCloseButtonHint;
}

// When a window manager ends, the X server drops the focus of the windows it
// framed; one that starts activates nothing of its own accord. Either way the
// window the learner last worked in gets the keyboard back.
void KeepTheKeyboardAcrossWindowManagers() {
    static bool kept = false;
    if (kept || !qApp) return;
    kept = true;
    static QPointer<QWindow> lastFocused;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* focused) {
        if (focused) lastFocused = focused;
    });
    x11::OnWindowManagerChanged(qApp, [] {
        QWidget* modal = QApplication::activeModalWidget();
        QWindow* target = modal ? modal->windowHandle() : lastFocused.data();
        if (!target || !target->isVisible()) return;
        if (x11::WindowManager() == x11::TWindowManager::Absent)
            x11::TakeInputFocus(target, x11::ServerTimeNow());
        else
            x11::ActivateOnceManaged(target);
    });
}

bool IsAltF4(const QKeyEvent* event) {
    return event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier;
}

}  // namespace

TForm::TForm(const QString& name) : QWidget(nullptr, WindowFlagsFor(TBorderStyle::bsSingle)) {
    KeepTheKeyboardAcrossWindowManagers();
    // The frame of the kind a form is created as (the main window's) is asked
    // for before the first form builds its controls: the window manager answers
    // meanwhile (openbox took 1-3 ms), and the main window's first showing
    // finds it known. A fixed-size window of the kind gets that frame at any
    // size. (Not before the first form: Qt names every window's class after
    // the application's name as it was when the first window was created.)
    x11::LearnFrameAhead(NativeFlags(false), size());
    setObjectName(name);
    ClientSize_ = QSize(0, 0);
    Client_ = new QWidget(this);
    Client_->setObjectName(QStringLiteral("ClientArea"));
    ApplyColor(this, clBtnFace);
    ApplyFont(this, TFont{});
}

TForm::~TForm() = default;

void TForm::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void TForm::SetClientSize(int width, int height) {
    ClientSize_ = QSize(width, height);
    Relayout();
}

void TForm::SetBorderStyle(TBorderStyle style) {
    setWindowFlags(WindowFlagsFor(style));
}

void TForm::ApplyNativeWindowType(bool modal) {
    // A dialog form shown without modality is a plain window to the window
    // manager: window managers keep a window that is transient for another
    // above it (openbox, xfwm4, KWin, mutter, icewm and fluxbox, measured), and
    // Qt makes every native dialog transient, for the program's whole group
    // when it names no window. To Qt and screen readers the form stays a dialog.
    // Shown modally it is a dialog, transient for the window that opened it.
    // Only the type changes: Qt's own additions to the flags stay, and a form
    // whose type is right already costs no request (each setFlags waits for a
    // reply from the X server).
    const auto type = Qt::WindowType(int(NativeFlags(modal) & Qt::WindowType_Mask));
    if (!testAttribute(Qt::WA_WState_Created)) {
        // A native window that does not exist yet is made with that type (the
        // widget keeps its own): a change at showing would cost that reply.
        const Qt::WindowType own = windowType();
        overrideWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | type);
        create();
        overrideWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | own);
    }
    if (windowHandle()->type() != type) windowHandle()->setFlags((windowHandle()->flags() & ~Qt::WindowType_Mask) | type);
    // A dialog frame shows no icon.
    const bool minimise = windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
    x11::SetTitleBarItems(windowHandle(), minimise, windowType() != Qt::Dialog);
}

Qt::WindowFlags TForm::NativeFlags(bool modal) const {
    const Qt::WindowType type = windowType() == Qt::Dialog && !modal ? Qt::Window : windowType();
    return (windowFlags() & ~Qt::WindowType_Mask) | type;
}

void TForm::SetPosition(TPosition position) {
    Position_ = position;
}

void TForm::SetMenu(TMainMenu* menu) {
    Menu_ = menu;
    Relayout();
}

void TForm::Relayout() {
    int menuHeight = 0;
    if (Menu_) {
        Menu_->setGeometry(0, 0, ClientSize_.width(), Menu_->height());
        menuHeight = Menu_->heightForWidth(ClientSize_.width());
        if (menuHeight < 0) menuHeight = Menu_->sizeHint().height();
        Menu_->setGeometry(0, 0, ClientSize_.width(), menuHeight);
    }
    Client_->setGeometry(QRect(QPoint(0, menuHeight), ClientSize_));
    setFixedSize(ClientSize_.width(), menuHeight + ClientSize_.height());
}

bool TForm::event(QEvent* event) {
    // The menu bar asks for this when its items change size.
    if (event->type() == QEvent::LayoutRequest) Relayout();
    if (event->type() == QEvent::Show) {
        const bool handled = QWidget::event(event);
        ReportShown(this);
        return handled;
    }
    if (event->type() == QEvent::WindowStateChange) KeepFromMinimising();
    return QWidget::event(event);
}

void TForm::KeepFromMinimising() {
    // openbox and KWin offer to minimise every window, whatever its hints ask
    // (measured); a window without a minimise button, once minimised, would
    // have no task-bar entry to come back from. It is shown again as soon as
    // the loop is back, after Qt has taken in the new state.
    if (!isMinimized() || windowFlags().testFlag(Qt::WindowMinimizeButtonHint)) return;
    QMetaObject::invokeMethod(this, [this] {
        if (isVisible() && isMinimized()) showNormal();
    }, Qt::QueuedConnection);
}

QPoint TForm::FirstShowPosition(QSize outerSize) const {
    if (Position_ == TPosition::poDesigned) return pos();
    return PositionByRule(Position_, outerSize, RuleAreas(1.0));
}

TRuleAreas TForm::RuleAreas(qreal scale) const {
    TMonitors monitors;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        monitors.Screens.push_back(primary->geometry());
        for (const QScreen* screen : primary->virtualSiblings())
            if (screen != primary) monitors.Screens.push_back(screen->geometry());
    }
    if (const QWidget* active = QApplication::activeWindow(); active && active != this)
        monitors.ActiveFrame = active->frameGeometry();
    TRuleAreas areas{Scaled(DesktopArea(monitors), scale), Scaled(ScreenArea(monitors), scale), std::nullopt, {}};
    for (const TArea& monitor : MonitorAreas(monitors)) areas.Monitors.push_back(Scaled(monitor, scale));
    const TForm* main = FormOwner ? FormOwner->MainForm() : nullptr;
    if (main && main != this) {
        // On X11 the server knows the frame to the device pixel; Qt's logical frame is rounded.
        const auto native = scale == 1.0 ? std::nullopt : x11::FrameGeometry(main->windowHandle());
        areas.MainFrame = Scaled(AreaOf(native ? *native : main->frameGeometry()), native ? 1.0 : scale);
    }
    return areas;
}

void TForm::PlaceAtFirstShow() {
    Relayout();
    Placed_ = true;
    if (Position_ == TPosition::poDesigned) return;
    const bool modal = windowModality() != Qt::NonModal;
    if (x11::WindowManager() == x11::TWindowManager::NotX11) {
        // Qt reports the frame it knows once the window exists (none where it knows none).
        ApplyNativeWindowType(modal);
        move(FirstShowPosition(size().grownBy(windowHandle()->frameMargins())));
        return;
    }
    // By the frame known for the kind; the first window of a kind that is not
    // known yet goes where a frameless one would, and moves once the window
    // manager has told the frame it draws. One that a window manager framed
    // elsewhere than asked moves too: fvwm maps a dialog placed by its known
    // frame 9 px lower than asked (measured; a later move it takes as asked).
    const std::optional<QMargins> frame = x11::KnownFrame(NativeFlags(modal));
    PlaceInnerArea(frame.value_or(QMargins()));
    ApplyNativeWindowType(modal);
    const QPoint inner = InnerPositionInDevicePixels(frame.value_or(QMargins()));
    // Qt's logical geometry rounds at a fractional scale: the native window
    // goes to the exact pixel. A form created before it was placed (a modal
    // one) passes its geometry to its native window when shown, which undid
    // the move (measured at scale 2 without a window manager: the code table
    // 1 px high): the native window is given it first.
    if (QPointF(geometry().topLeft()) * Scale() != QPointF(inner)) {
        windowHandle()->setGeometry(geometry());
        x11::MoveInner(windowHandle(), inner);
    }
    x11::WhenFramed(windowHandle(), this, [this](const QMargins& told) { PlaceAfterFraming(told); });
}

qreal TForm::Scale() const {
    const qreal ratio = devicePixelRatioF();
    return ratio > 0 && std::isfinite(ratio) ? ratio : 1.0;
}

QPoint TForm::InnerPositionInDevicePixels(const QMargins& frame) const {
    const qreal scale = Scale();
    const QSize outer = (QSizeF(size()) * scale).toSize().grownBy(frame);
    return PositionByRule(Position_, outer, RuleAreas(scale)) + QPoint(frame.left(), frame.top());
}

void TForm::PlaceInnerArea(const QMargins& frame) {
    // Placed before the native window exists: weston's XWayland takes the
    // position a window was created at, and answers a later request before
    // mapping with a place of its own (measured: 32, 32); so does a window
    // manager that is still starting (weston starts it with the first client).
    // The inner area is placed, which gives the window static gravity: window
    // managers keep an inner area where it was put and frame it, and read a
    // later move by it. (A move() would give north-west gravity, by which ctwm
    // puts the frame where the inner area was to go, and KWin reads a later
    // move as the frame's.)
    const qreal scale = Scale();
    const QPoint inner = InnerPositionInDevicePixels(frame);
    setGeometry(QRect(QPoint(int(inner.x() / scale), int(inner.y() / scale)), size()));
}

void TForm::PlaceAfterFraming(const QMargins& frame) {
    const std::optional<QRect> outer = x11::FrameGeometry(windowHandle());
    const QPoint inner = InnerPositionInDevicePixels(frame);
    if (!isVisible() || (outer && outer->topLeft() + QPoint(frame.left(), frame.top()) == inner)) return;
    x11::MoveInner(windowHandle(), inner);
}

void TForm::BuildInSlices(std::vector<std::function<void()>> slices) {
    Slices_ = std::move(slices);
    NextSlice_ = 0;
}

bool TForm::BuildNextSlice() {
    if (Building_ || !HasSlicesLeft() || (FormOwner && FormOwner->CreationFailed())) return false;
    const std::function<void()> slice = std::move(Slices_[NextSlice_++]);
    Building_ = true;
    struct TDone {
        bool& Building;
        ~TDone() { Building = false; }
    } done{Building_};
    // A slice is part of creating the program's windows, however late it runs:
    // what it throws ends the program as a failed start does.
    try {
        slice();
    } catch (const std::exception& e) {
        if (!FormOwner) throw;
        FormOwner->FailCreation(e);
    }
    return true;
}

void TForm::EnsureBuilt() {
    while (BuildNextSlice()) {
    }
}

void TForm::setVisible(bool visible) {
    if (visible) EnsureBuilt();
    if (visible && FormOwner && FormOwner->CreationFailed()) return;
    const bool showing = visible && !isVisible();
    if (showing) {
        if (!Placed_) PlaceAtFirstShow();
        ApplyNativeWindowType(windowModality() != Qt::NonModal);
        // Only the main form has a task-bar entry; the state is dropped each time a window is withdrawn.
        if (FormOwner && FormOwner->MainForm() != this) x11::SkipTaskBar(windowHandle());
    }
    QWidget* takingOver = !visible && isVisible() ? TakingOverFromClosing() : nullptr;
    const quint32 closedAt = takingOver ? x11::ServerTimeNow() : 0;
    // A form that is not modal hands the keyboard on before it goes, so that no
    // key pressed meanwhile reaches the window under the pointer; a modal one
    // once it has gone: openbox gives the focus back to a modal window while it
    // is mapped (measured: it set the focus back on the code table, and gave it
    // to the main window once the table had unmapped).
    if (takingOver && !ModalLoop_) HandActivationOn(takingOver, closedAt);
    QWidget::setVisible(visible);
    if (takingOver && ModalLoop_) HandActivationOn(takingOver, closedAt);
}

QWidget* TForm::TakingOverFromClosing() const {
    if (ModalLoop_) {
        // A click the learner gave after asking to close, which the modal form still blocked.
        QWindow* clicked = x11::ClickBlockedAfter(x11::LastInputTime());
        QWidget* clickedForm = clicked ? QWidget::find(clicked->winId()) : nullptr;
        if (clickedForm && clickedForm->isVisible()) return clickedForm;
        return Opener_ && Opener_ != this && Opener_->isVisible() ? Opener_.data() : nullptr;
    }
    // Any other form that has the keyboard hands it to the main form.
    TForm* main = FormOwner ? FormOwner->MainForm() : nullptr;
    if (!main || main == this || !main->isVisible() || windowModality() != Qt::NonModal) return nullptr;
    return x11::KeyboardWindow() == windowHandle() ? main : nullptr;
}

void TForm::Show() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    ShownAndActivated(this);
}

void TForm::DisableControl(QWidget* control) {
    const bool focused = focusWidget() == control;
    control->setEnabled(false);
    if (QWidget* next = focusWidget(); focused && next) next->clearFocus();
}

TModalResult TForm::ShowModal() {
    Opener_ = QApplication::activeWindow();
    ApplyNativeWindowType(true);
    // The window manager returns activation to the window this one is transient
    // for: the one that opened it, not always the main form.
    if (Opener_ && Opener_ != this) windowHandle()->setTransientParent(Opener_->windowHandle());
    ModalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    ModalLoop_ = &loop;
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    // Ended by Terminate rather than by closing: hide without a close handler.
    if (isVisible()) hide();
    ModalLoop_ = nullptr;
    setWindowModality(Qt::NonModal);
    if (ModalResult_ == mrNone) ModalResult_ = mrCancel;
    return ModalResult_;
}

void TForm::SetModalResult(TModalResult result) {
    ModalResult_ = result;
    if (ModalLoop_ && result != mrNone) close();
}

void TForm::closeEvent(QCloseEvent* event) {
    TCloseAction action = TCloseAction::caHide;
    // A handler that throws leaves the form open, as caNone does.
    const bool handled = CallHandler([this, &action] {
        if (OnClose) OnClose(this, action);
    });
    if (!handled || action == TCloseAction::caNone) {
        event->ignore();
        if (ModalLoop_) ModalResult_ = mrNone;
        return;
    }
    // Qt 6 destroys a widget's native window whenever its close is accepted
    // (measured on X11: the About box had a new X window at every showing, and
    // a key pressed right after OK, which the X server sent to the closed
    // window, was dropped with it). The form closes by hiding and keeps it.
    event->ignore();
    hide();
    if (ModalLoop_) {
        if (ModalResult_ == mrNone) ModalResult_ = mrCancel;
        ModalLoop_->exit();
    }
    if (FormOwner && FormOwner->MainForm() == this) FormOwner->Terminate();
}

TButton* TForm::DefaultButton() const {
    // The client area's buttons: the menu bar has none that could be default.
    const QList<TButton*> buttons = Client_->findChildren<TButton*>();
    const auto found = std::find_if(buttons.begin(), buttons.end(), [](const TButton* button) {
        return button->isDefault() && button->isVisible() && button->isEnabled();
    });
    return found == buttons.end() ? nullptr : *found;
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // A window manager closes the active window on Alt+F4 and the window never
    // gets the key. One that lets the key through leaves the closing to the form:
    // none runs, it binds no such key, or it missed it (measured: openbox, xfwm4
    // and KWin on two loaded cores now and then passed Alt+F4 to the window).
    if (IsAltF4(event)) {
        close();
        return;
    }
    // Only a Default button gives Enter a meaning; Escape has none.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) {
        if (TButton* button = DefaultButton()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace lintaro::platform
