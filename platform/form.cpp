#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/x11_frame_extents.h"
#include "platform/x11_window_state.h"

namespace lintaro::platform {

// A rectangle in 64-bit pixels: under an absurd scale factor (QT_SCALE_FACTOR=0)
// Qt reports screens whose width or height does not fit an int.
struct TArea {
    qint64 Left = 0, Top = 0, Width = 0, Height = 0;
};

// What the position rules centre in, all in one unit (logical or device pixels).
struct TRuleAreas {
    TArea Desktop;
    TArea Screen;
    std::optional<TArea> MainFrame;
};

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

// Centred in area by integer division, never starting before the desktop's top-left.
QPoint CentredIn(const TArea& area, QSize outer, const TArea& desktop) {
    const auto coordinate = [](qint64 start, qint64 length, qint64 size, qint64 lowest) {
        const qint64 centred = std::max(lowest, start + (length - size) / 2);
        return int(std::clamp<qint64>(centred, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return {coordinate(area.Left, area.Width, outer.width(), desktop.Left),
            coordinate(area.Top, area.Height, outer.height(), desktop.Top)};
}

QPoint PositionByRule(TPosition position, QSize outer, const TRuleAreas& areas) {
    switch (position) {
        case TPosition::poDesktopCenter:
            return CentredIn(areas.Desktop, outer, areas.Desktop);
        case TPosition::poMainFormCenter:
            if (areas.MainFrame) return CentredIn(*areas.MainFrame, outer, areas.Desktop);
            break;
        case TPosition::poDesigned:  // placed by no rule; never asked
        case TPosition::poScreenCenter:
            break;
    }
    return CentredIn(areas.Screen, outer, areas.Screen);
}

TArea Scaled(const QRect& rect, qreal scale) {
    const auto scaled = [scale](qint64 value) { return qint64(std::llround(double(value) * scale)); };
    return {scaled(rect.left()), scaled(rect.top()), scaled(qint64(rect.right()) - rect.left() + 1),
            scaled(qint64(rect.bottom()) - rect.top() + 1)};
}

// Activates a window again after another one hid. Without a window manager
// Qt's request can be refused by the X server, so the program takes the focus itself.
void ActivateAgain(QWidget* window, x11::TWindowManager manager) {
    window->activateWindow();
    if (manager == x11::TWindowManager::Absent) x11::TakeInputFocus(window->windowHandle());
}

// Some window managers pass the activation on to another of the program's
// windows (xfwm4: the main form) when a modal one closes, before or after the
// program's own request is taken. The first such change within a short while
// is undone.
void HoldActivation(QWidget* window) {
    auto* hold = new QObject(window);
    QList<QWindow*> open;
    for (QWindow* other : QGuiApplication::topLevelWindows())
        if (other->isVisible() && other != window->windowHandle()) open.append(other);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, hold, [hold, window, open](QWindow* focused) {
        if (!open.contains(focused)) return;
        QObject::disconnect(qGuiApp, nullptr, hold, nullptr);
        hold->deleteLater();
        if (window->isVisible()) ActivateAgain(window, x11::TWindowManager::Running);
    });
    QTimer::singleShot(250, hold, &QObject::deleteLater);
}

QScreen* ActiveScreen() {
    if (const QWidget* active = QApplication::activeWindow())
        if (QScreen* screen = active->screen()) return screen;
    return QGuiApplication::primaryScreen();
}

}  // namespace

TForm::TForm(const QString& name) : QWidget(nullptr, WindowFlagsFor(TBorderStyle::bsSingle)) {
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
    return QWidget::event(event);
}

QPoint TForm::FirstShowPosition(QSize outerSize) const {
    if (Position_ == TPosition::poDesigned) return pos();
    return PositionByRule(Position_, outerSize, RuleAreas(1.0));
}

TRuleAreas TForm::RuleAreas(qreal scale) const {
    TRuleAreas areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        areas.Desktop = Scaled(primary->virtualGeometry(), scale);
        areas.Screen = Scaled(ActiveScreen()->geometry(), scale);
    }
    const TForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main != this) {
        // On X11 the server knows the frame to the device pixel; Qt's logical frame is rounded.
        const auto native = scale == 1.0 ? std::nullopt : x11::FrameGeometry(main->windowHandle());
        areas.MainFrame = Scaled(native ? *native : main->frameGeometry(), native ? 1.0 : scale);
    }
    return areas;
}

void TForm::PlaceAtFirstShow() {
    Relayout();
    Placed_ = true;
    if (Position_ == TPosition::poDesigned) return;
    switch (x11::FrameKnowledge()) {
        case x11::TFrameKnowledge::Requestable:
            // The native window with its final hints, so that the window
            // manager can tell the frame it will draw before anything is mapped.
            create();
            PlaceInDevicePixels(x11::RequestFrameExtents(windowHandle()));
            return;
        case x11::TFrameKnowledge::Unknown:
            // Such a window manager takes the position a window was created at
            // and no later one, so the form is placed before it is created.
            move(FirstShowPosition(size()));
            return;
        case x11::TFrameKnowledge::NoFrame:
            // Also placed before it is created, for a window manager that is
            // still starting (weston's XWayland starts it with the first client).
            move(FirstShowPosition(size()));
            create();
            PlaceInDevicePixels(QMargins());
            return;
        case x11::TFrameKnowledge::NotX11:
            break;
    }
    // Qt reports the frame it knows once the window exists (none where it knows none).
    create();
    move(FirstShowPosition(size().grownBy(windowHandle()->frameMargins())));
}

void TForm::PlaceInDevicePixels(const QMargins& frame) {
    const qreal ratio = devicePixelRatioF();
    const qreal scale = ratio > 0 && std::isfinite(ratio) ? ratio : 1.0;
    const QSize outer = (QSizeF(size()) * scale).toSize().grownBy(frame);
    const QPoint inner = PositionByRule(Position_, outer, RuleAreas(scale)) + QPoint(frame.left(), frame.top());
    // The window manager keeps an inner area where it was put and frames it.
    // Qt's logical geometry rounds at a fractional scale, so the native window
    // is moved to the exact pixel after Qt has placed it.
    const QRect logical(QPoint(int(inner.x() / scale), int(inner.y() / scale)), size());
    setGeometry(logical);
    windowHandle()->setGeometry(logical);
    x11::MoveUnmapped(windowHandle(), inner);
}

void TForm::EnsureBuilt() {
    if (!Build_) return;
    const std::function<void()> build = std::exchange(Build_, nullptr);
    build();
}

void TForm::setVisible(bool visible) {
    const bool showing = visible && !isVisible();
    if (visible) EnsureBuilt();
    if (showing) {
        if (!Placed_) PlaceAtFirstShow();
        // Only the main form has a task-bar entry; the state is dropped each time a window is withdrawn.
        if (Application && Application->MainForm() != this) {
            create();
            x11::SkipTaskBar(windowHandle());
        }
    }
    const bool handsOnActivation = !visible && isActiveWindow() && windowModality() == Qt::NonModal;
    QWidget::setVisible(visible);
    // Without a window manager nothing else activates a window when one hides.
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (handsOnActivation && main && main != this && main->isVisible() &&
        x11::WindowManager() == x11::TWindowManager::Absent)
        ActivateAgain(main, x11::TWindowManager::Absent);
}

void TForm::Show() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void TForm::DisableControl(QWidget* control) {
    const bool focused = focusWidget() == control;
    control->setEnabled(false);
    if (QWidget* next = focusWidget(); focused && next) next->clearFocus();
}

TModalResult TForm::ShowModal() {
    QPointer<QWidget> previous = QApplication::activeWindow();
    // The window manager returns activation to the window this one is transient
    // for: the one that opened it, not always the main form.
    if (previous && previous != this) {
        create();
        windowHandle()->setTransientParent(previous->windowHandle());
    }
    ModalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    ModalLoop_ = &loop;
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    ModalLoop_ = nullptr;
    // Ended by Terminate rather than by closing: hide without a close handler.
    if (isVisible()) hide();
    setWindowModality(Qt::NonModal);
    if (ModalResult_ == mrNone) ModalResult_ = mrCancel;
    if (previous && previous != this && previous->isVisible()) {
        const x11::TWindowManager manager = x11::WindowManager();
        ActivateAgain(previous, manager);
        if (manager == x11::TWindowManager::Running) HoldActivation(previous);
    }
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
    event->accept();
    if (ModalLoop_) {
        if (ModalResult_ == mrNone) ModalResult_ = mrCancel;
        ModalLoop_->exit();
    }
    if (Application && Application->MainForm() == this) Application->Terminate();
}

TButton* TForm::DefaultButton() const {
    // The client area, not the form: the main form also parents the other forms.
    const QList<TButton*> buttons = Client_->findChildren<TButton*>();
    const auto found = std::find_if(buttons.begin(), buttons.end(), [](const TButton* button) {
        return button->isDefault() && button->isVisible() && button->isEnabled();
    });
    return found == buttons.end() ? nullptr : *found;
}

void TForm::keyPressEvent(QKeyEvent* event) {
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
