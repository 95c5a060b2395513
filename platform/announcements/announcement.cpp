#include "platform/announcements/announcement.h"

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace lintaro::platform {
namespace {

// The latest news, the window it belongs to, and the control that carries it
// as its description.
class TNews final : public QObject {
public:
    TNews() : QObject(qApp) {
        connect(qApp, &QApplication::focusChanged, this, &TNews::FocusChanged);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &TNews::WindowActivated);
    }

    void Add(const QString& message) {
        if (!Waiting_) {
            Messages_.clear();
            QWidget* focus = QApplication::focusWidget();
            From_ = focus ? focus->window() : nullptr;
        }
        Waiting_ = true;
        Messages_.append(message);
    }

private:
    struct TOwnDescription {
        QPointer<QWidget> Control;
        QString Description;
    };

    // Qt tells a screen reader of the new focus after this signal, so the
    // description is in place when the reader reads the focus.
    void FocusChanged(QWidget*, QWidget* now) {
        if (!now) return;  // between two windows
        if (Waiting_ && now->window() != From_) {
            Window_ = now->window();
            Waiting_ = false;
        } else if (now->window() != Window_) {
            Window_ = nullptr;
        }
        if (Carrier_.Control) GiveBack(Carrier_);
        Carrier_ = {};
        if (Window_) Carry(now);
    }

    // Qt gives the focus to a control of the window it activates before it
    // says so; where no control can take the focus (every button of the main
    // window disabled), none is given, and the window itself, which a reader
    // speaks as it is activated and again when asked where the focus is,
    // carries the news.
    void WindowActivated() {
        QWidget* window = QApplication::activeWindow();
        if (!Waiting_ || !window || window == From_ || QApplication::focusWidget()) return;
        Window_ = window;
        Waiting_ = false;
        if (Carrier_.Control) GiveBack(Carrier_);
        Carry(window);
    }

    void Carry(QWidget* control) {
        Carrier_ = {control, control->accessibleDescription()};
        for (qsizetype i = 0; i < GivingBack_.size(); ++i)
            if (GivingBack_[i].Control == control) Carrier_.Description = GivingBack_.takeAt(i--).Description;
        const QString news = Messages_.join(QStringLiteral(". ")) + u'.';
        control->setAccessibleDescription(Carrier_.Description.isEmpty() ? news
                                                                         : Carrier_.Description + u'\n' + news);
    }

    // Once the reader has heard of the new focus: changed while the old
    // control still had the reader's attention, its own description would be
    // spoken as news.
    void GiveBack(const TOwnDescription& own) {
        GivingBack_.append(own);
        if (GivingBack_.size() > 1) return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                for (const TOwnDescription& given : std::exchange(GivingBack_, {}))
                    if (given.Control) given.Control->setAccessibleDescription(given.Description);
            },
            Qt::QueuedConnection);
    }

    QStringList Messages_;
    bool Waiting_ = false;      // for the focus to reach another window
    QPointer<QWidget> From_;    // the window that had the focus when the news came
    QPointer<QWidget> Window_;  // the window that took the news
    TOwnDescription Carrier_;
    QList<TOwnDescription> GivingBack_;
};

}  // namespace

void Announce(const QString& message) {
    if (!QAccessible::isActive() || message.isEmpty()) return;
    static QPointer<TNews> news;
    if (!news) news = new TNews();
    news->Add(message);
}

}  // namespace lintaro::platform
