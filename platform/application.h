#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <vector>

namespace lintaro::platform {

class TForm;

// An exception that the guard around each event swallows without a message.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};

// The program's one application object: title, forms in creation order (the
// first is the main form), the event loop, and the exception guard.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;  // destroys the forms, newest first, running no close handler

    void Initialize();  // program-wide settings: style, palette, fonts, quit policy
    void SetTitle(const QString& title);
    QString Title() const { return Title_; }

    // Creates a form, owned by the application; the first becomes the main form.
    template <class T>
    void CreateForm(T*& reference) {
        reference = new T();
        AdoptForm(reference);
    }
    void AdoptForm(TForm* form);
    void DestroyForms();  // newest first; no close handler runs
    TForm* MainForm() const { return MainForm_; }
    const std::vector<TForm*>& Forms() const { return Forms_; }

    void Run();        // shows the main form and runs the loop until Terminate
    void Terminate();  // asks the loop to end and returns at once; closes no window

    // The exception box: stop icon, one OK button, titled with Title().
    void ShowException(const std::exception& e);
    static QString ExceptionText(const QString& message);  // the full-stop rule
    void HandleException(const std::exception& e);  // shows it unless it is an EAbort
    // Runs body, showing what it throws; false when it threw (the start-up guard).
    bool RunGuarded(const std::function<void()>& body);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QString Title_;
    std::vector<TForm*> Forms_;
    TForm* MainForm_ = nullptr;
    bool Terminated_ = false;
};

// The application object, set while a TApplication exists.
extern TApplication* Application;

// Calls a window's handler so that what it throws is shown (or, for EAbort,
// swallowed) right there instead of unwinding through Qt's own frames, which
// are built without exception support. False when the handler threw.
inline bool CallHandler(const std::function<void()>& handler) {
    if (!handler) return true;
    if (!Application) {
        handler();
        return true;
    }
    return Application->RunGuarded(handler);
}

}  // namespace lintaro::platform
