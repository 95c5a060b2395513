#include "platform/startup/application.h"

#include <QMessageBox>
#include <QPointer>
#include <QStyle>

#include "platform/accessibility/accessibility.h"
#include "platform/controls/classic_style.h"
#include "platform/controls/graphics.h"
#include "platform/x11/window_manager.h"

namespace lintaro::platform {

TApplication* Application = nullptr;
TFormOwner* FormOwner = nullptr;
THandlerGuard* HandlerGuard = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    FormOwner = this;
    HandlerGuard = this;
    // Every menu bar is drawn in its window. Without this, QMenuBar's constructor
    // first asks the session bus for a global menu that would never be used.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
}

TApplication::~TApplication() {
    DestroyForms();
    HandlerGuard = nullptr;
    FormOwner = nullptr;
    Application = nullptr;
}

void TApplication::Initialize() {
    // Only Terminate ends the loop: Qt's own quit would close every window first.
    setQuitOnLastWindowClosed(false);
    const bool desktopColours = DesktopGivesPalette();
    auto* style = new TClassicStyle();
    setStyle(style);
    // The user's colour scheme where the desktop gives one; otherwise the
    // style's classic palette, which the style does not bring along itself.
    if (!desktopColours) {
        QPalette palette = style->standardPalette();
        palette.setResolveMask(~QPalette::ResolveMask(0));
        setPalette(palette);
    }
    InstallFontSubstitutions();
    InstallAccessibility();
    x11::StartSession();
}

void TApplication::SetTitle(const QString& title) {
    Title_ = title;
    // The desktop's name for the program (WM_CLASS). No display name is set:
    // it would be appended to every window's title.
    setApplicationName(title);
}

void TApplication::AdoptForm(TForm* form, QWidget* window) {
    Forms_.push_back(form);
    Windows_.push_back(window);
    if (!MainForm_) {
        MainForm_ = form;
        MainWindow_ = window;
    }
}

void TApplication::DestroyForms() {
    // Newest first, so the main form goes last.
    while (!Windows_.empty()) {
        QWidget* window = Windows_.back();
        Windows_.pop_back();
        Forms_.pop_back();
        delete window;
    }
    MainForm_ = nullptr;
    MainWindow_ = nullptr;
    CreationFailed_ = false;
}

int TApplication::Run() {
    if (MainWindow_) {
        MainWindow_->show();
        MainWindow_->raise();
        MainWindow_->activateWindow();
    }
    // A request made before the loop starts is taken at once, and so is a
    // creation that failed as the main form was shown.
    if (!Terminated_ && !CreationFailed_) exec();
    Terminated_ = false;
    return CreationFailed_ ? 1 : 0;
}

void TApplication::FailCreation(const std::exception& e) {
    if (CreationFailed_) return;
    CreationFailed_ = true;
    for (QWidget* window : Windows_) window->hide();
    HandleException(e);
    exit(1);
}

void TApplication::Terminate() {
    Terminated_ = true;
    exit(0);
}

QString TApplication::ExceptionText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

void TApplication::ShowException(const std::exception& e) {
    QPointer<QWidget> owner = activeModalWidget() ? activeModalWidget() : activeWindow();
    if (owner && !owner->isVisible()) owner = nullptr;
    QMessageBox box(QMessageBox::Critical, Title_, ExceptionText(QString::fromUtf8(e.what())),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    // A window of the program's entry, like the forms; at start-up, with no
    // window open, it is the program's one window and keeps its entry.
    if (owner) {
        box.winId();
        x11::SkipTaskBar(box.windowHandle());
    }
    box.exec();
    if (owner && owner->isVisible()) x11::ReturnActivation(owner->windowHandle(), x11::ServerTimeNow());
}

void TApplication::HandleException(const std::exception& e) {
    if (!dynamic_cast<const EAbort*>(&e)) ShowException(e);
}

bool TApplication::RunGuarded(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        HandleException(e);
    }
    return false;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(e);
    }
    return false;
}

}  // namespace lintaro::platform
