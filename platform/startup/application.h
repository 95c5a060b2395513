#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <vector>

#include "platform/forms/form_owner.h"

class QWidget;

namespace lintaro::platform {

// An exception that the guard around each event swallows without a message.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};

// The program's one application object: title, forms in creation order (the
// first is the main form), the event loop, and the exception guard.
class TApplication : public QApplication, public TFormOwner {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;  // destroys the forms, newest first, running no close handler

    void Initialize();  // program-wide settings: style, palette, fonts, quit policy
    void SetTitle(const QString& title);
    QString Title() const { return Title_; }

    // Creates a form, owned by the application; the first becomes the main form.
    // Every form is a top-level window of its own, so that none is kept above another.
    template <class T>
    void CreateForm(T*& reference) {
        reference = new T();
        AdoptForm(reference, reference);
    }
    void AdoptForm(TForm* form, QWidget* window);  // the same object twice
    void DestroyForms();  // newest first; no close handler runs; a failed creation is forgotten
    TForm* MainForm() const override { return MainForm_; }
    const std::vector<TForm*>& Forms() const { return Forms_; }

    int Run();                   // shows the main form and runs the loop until Terminate; 1 when creation failed
    void Terminate() override;  // asks the loop to end and returns at once; closes no window

    // The exception box: stop icon, one OK button, titled with Title().
    void ShowException(const std::exception& e);
    static QString ExceptionText(const QString& message);  // the full-stop rule
    void HandleException(const std::exception& e);  // shows it unless it is an EAbort
    // Runs body, showing what it throws; false when it threw (the start-up guard).
    bool RunGuarded(const std::function<void()>& body) override;
    void FailCreation(const std::exception& e) override;
    bool CreationFailed() const override { return CreationFailed_; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QString Title_;
    std::vector<TForm*> Forms_;
    std::vector<QWidget*> Windows_;  // the same forms, as the windows that are destroyed
    TForm* MainForm_ = nullptr;
    QWidget* MainWindow_ = nullptr;
    bool Terminated_ = false;
    bool CreationFailed_ = false;
};

// The application object, set while a TApplication exists.
extern TApplication* Application;

}  // namespace lintaro::platform
