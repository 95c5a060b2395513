#include "platform/form_completion.h"

#include <QEvent>
#include <QPointer>
#include <algorithm>

#include "platform/form.h"
#include "platform/window_manager.h"

namespace lintaro::platform {

namespace {

class TFormCompletion final : public QObject {
public:
    TFormCompletion(TForm* first, const std::vector<TForm*>& forms) : QObject(first) {
        for (TForm* form : forms) {
            Forms_.emplace_back(form);
            for (const bool modal : {false, true}) {
                const Qt::WindowFlags kind = form->NativeFlags(modal);
                if (std::find(Kinds_.begin(), Kinds_.end(), kind) == Kinds_.end()) Kinds_.push_back(kind);
            }
        }
        first->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // One turn later than the paint pass's own queued calls, so the
            // frame is sent before any building.
            Queue([this] { Queue([this] { BuildSlice(); }); });
        }
        return false;
    }

private:
    template <class TCall>
    void Queue(TCall call) {
        QMetaObject::invokeMethod(this, call, Qt::QueuedConnection);
    }

    void BuildSlice() {
        // The frames first: a window's first showing places it by its frame.
        if (!Kinds_.empty()) {
            x11::LearnFrameAhead(Kinds_.back());
            Kinds_.pop_back();
            Queue([this] { BuildSlice(); });
            return;
        }
        const auto pending = std::find_if(Forms_.begin(), Forms_.end(),
                                          [](const QPointer<TForm>& form) { return form && form->HasSlicesLeft(); });
        if (pending == Forms_.end()) {
            deleteLater();
            return;
        }
        (*pending)->BuildNextSlice();
        Queue([this] { BuildSlice(); });
    }

    std::vector<QPointer<TForm>> Forms_;
    std::vector<Qt::WindowFlags> Kinds_;  // of native window the forms are shown as
};

}  // namespace

void CompleteAfterFirstPaint(TForm* first, const std::vector<TForm*>& forms) {
    new TFormCompletion(first, forms);
}

}  // namespace lintaro::platform
