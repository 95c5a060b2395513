#include "platform/application.h"

#include <QMessageBox>
#include <QStyle>

#include "platform/accessibility.h"
#include "platform/classic_style.h"
#include "platform/form.h"
#include "platform/graphics.h"

namespace lintaro::platform {

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    // Every menu bar is drawn in its window. Without this, QMenuBar's constructor
    // first asks the session bus for a global menu that would never be used.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
}

TApplication::~TApplication() {
    DestroyForms();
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
}

void TApplication::SetTitle(const QString& title) {
    Title_ = title;
    // The desktop's name for the program (WM_CLASS). No display name is set:
    // it would be appended to every window's title.
    setApplicationName(title);
}

void TApplication::AdoptForm(TForm* form) {
    Forms_.push_back(form);
    if (!MainForm_) {
        MainForm_ = form;
        return;
    }
    // A window of the main form: it belongs to the main form's task-bar entry.
    form->setParent(MainForm_, form->windowFlags());
}

void TApplication::DestroyForms() {
    // Newest first, so the main form, which parents the others, goes last.
    while (!Forms_.empty()) {
        TForm* form = Forms_.back();
        Forms_.pop_back();
        delete form;
    }
    MainForm_ = nullptr;
}

void TApplication::Run() {
    if (MainForm_) MainForm_->Show();
    // A request made before the loop starts is taken at once.
    if (!Terminated_) exec();
    Terminated_ = false;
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
    QWidget* owner = activeModalWidget() ? activeModalWidget() : activeWindow();
    QMessageBox box(QMessageBox::Critical, Title_, ExceptionText(QString::fromUtf8(e.what())),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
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
