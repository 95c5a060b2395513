#include "platform/form_completion.h"

#include <QEvent>
#include <QPointer>
#include <algorithm>

#include "platform/form.h"

namespace lintaro::platform {

namespace {

class TFormCompletion final : public QObject {
public:
    TFormCompletion(TForm* first, const std::vector<TForm*>& forms) : QObject(first) {
        for (TForm* form : forms) Forms_.emplace_back(form);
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
};

}  // namespace

void CompleteAfterFirstPaint(TForm* first, const std::vector<TForm*>& forms) {
    new TFormCompletion(first, forms);
}

}  // namespace lintaro::platform
