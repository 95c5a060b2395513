#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <map>
#include <utility>

#include "platform/application.h"
#include "platform/controls.h"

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

// The frame a window manager puts around a window of this kind. Margins are
// unknown until a window is shown, so a throw-away window of the same kind is
// shown off-screen once per kind; without a window manager none ever comes.
QMargins FrameMargins(Qt::WindowFlags flags) {
    static std::map<int, QMargins> known;
    if (const auto found = known.find(flags.toInt()); found != known.end()) return found->second;

    constexpr int patienceMs = 300;
    QWidget probe(nullptr, flags);
    probe.setAttribute(Qt::WA_ShowWithoutActivating);
    probe.setFixedSize(16, 16);
    probe.move(-10000, -10000);
    probe.show();
    QElapsedTimer clock;
    clock.start();
    while (probe.frameGeometry() == probe.geometry() && clock.elapsed() < patienceMs) {
        QEventLoop pause;
        QTimer::singleShot(10, &pause, &QEventLoop::quit);
        pause.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QRect inner = probe.geometry();
    const QRect outer = probe.frameGeometry();
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom());
    known.emplace(flags.toInt(), margins);
    return margins;
}

// Centred in area by integer division, never starting before the area's edge.
QPoint CentredIn(const QRect& area, QSize outer) {
    return {area.left() + std::max(0, (area.width() - outer.width()) / 2),
            area.top() + std::max(0, (area.height() - outer.height()) / 2)};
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
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return pos();
    switch (Position_) {
        case TPosition::poDesigned:
            return pos();
        case TPosition::poDesktopCenter:
            return CentredIn(primary->virtualGeometry(), outerSize);
        case TPosition::poMainFormCenter: {
            const TForm* main = Application ? Application->MainForm() : nullptr;
            if (!main || main == this) break;
            const QRect over = main->frameGeometry();
            const QPoint desktop = primary->virtualGeometry().topLeft();
            return {std::max(desktop.x(), over.left() + (over.width() - outerSize.width()) / 2),
                    std::max(desktop.y(), over.top() + (over.height() - outerSize.height()) / 2)};
        }
        case TPosition::poScreenCenter:
            break;
    }
    return CentredIn(ActiveScreen()->geometry(), outerSize);
}

void TForm::PlaceAtFirstShow() {
    Relayout();
    Placed_ = true;
    if (Position_ == TPosition::poDesigned) return;
    // move() places the outer frame.
    move(FirstShowPosition(size().grownBy(FrameMargins(windowFlags()))));
}

void TForm::EnsureBuilt() {
    if (!Build_) return;
    const std::function<void()> build = std::exchange(Build_, nullptr);
    build();
}

void TForm::setVisible(bool visible) {
    if (visible) EnsureBuilt();
    if (visible && !Placed_) PlaceAtFirstShow();
    QWidget::setVisible(visible);
}

void TForm::Show() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

TModalResult TForm::ShowModal() {
    QPointer<QWidget> previous = QApplication::activeWindow();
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
    if (previous && previous != this && previous->isVisible()) previous->activateWindow();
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
