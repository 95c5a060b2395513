#include "platform/forms/form_completion.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QPointer>
#include <algorithm>
#include <deque>

#include "platform/controls/rtf_label.h"
#include "platform/forms/form.h"
#include "platform/forms/form_owner.h"
#include "platform/x11/frames.h"

namespace lintaro::platform {

namespace {

class TFormCompletion final : public QObject {
public:
    TFormCompletion(TForm* first, const std::vector<TForm*>& forms) : QObject(first) {
        for (TForm* form : forms) {
            Forms_.emplace_back(form);
            for (const bool modal : {false, true}) {
                const Qt::WindowFlags kind = form->NativeFlags(modal);
                const auto same = [kind](const TKind& known) { return known.Flags == kind; };
                if (std::none_of(Kinds_.begin(), Kinds_.end(), same)) Kinds_.push_back({kind, form->size()});
            }
        }
        first->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Shown, the first form waits for the window manager to expose it:
        // the frames are asked for meanwhile, and their answers come by then.
        if (event->type() == QEvent::Show) Queue([this] { LearnFrames(); });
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
        // A window that could not be built ends the program: nothing is left
        // to prepare, and the forms refuse to build any further.
        if (FormOwner && FormOwner->CreationFailed()) {
            deleteLater();
            return;
        }
        // The frames first: a window's first showing places it by its frame.
        if (!Kinds_.empty()) {
            LearnFrames();
            Queue([this] { BuildSlice(); });
            return;
        }
        if (!Unpainted_.empty()) {
            const TUnpainted& next = Unpainted_.front();
            if (next.Control) switch (next.Step) {
                    case TStep::LoadFace: QFontMetricsF(next.Face).boundingRect(next.Text); break;
                    case TStep::LayOut: static_cast<TRTFLabel*>(next.Control.data())->Layout(); break;
                    case TStep::Paint: PaintUnseen(next.Control); break;
                }
            Unpainted_.pop_front();
            Queue([this] { BuildSlice(); });
            return;
        }
        const auto pending = std::find_if(Forms_.begin(), Forms_.end(),
                                          [](const QPointer<TForm>& form) { return form && form->HasSlicesLeft(); });
        if (pending == Forms_.end()) {
            deleteLater();
            return;
        }
        TForm* form = *pending;
        form->BuildNextSlice();
        if (!form->HasSlicesLeft())
            for (QWidget* control : form->ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                NoteUnpainted(control);
        Queue([this] { BuildSlice(); });
    }

    void LearnFrames() {
        for (const TKind& kind : Kinds_) x11::LearnFrameAhead(kind.Flags, kind.Size);
        Kinds_.clear();
    }

    // A label of rich text has its faces loaded one a turn, then is laid out
    // in a turn and painted in the next; a grid of them is painted one label
    // at a time.
    void NoteUnpainted(QWidget* control) {
        auto* label = qobject_cast<TRTFLabel*>(control);
        const QList<TRTFLabel*> labels = control->findChildren<TRTFLabel*>();
        if (!label && !labels.isEmpty()) {
            for (TRTFLabel* inner : labels) NoteUnpainted(inner);
            return;
        }
        if (label) {
            for (auto& [face, text] : label->FacesDrawn()) Unpainted_.push_back({control, TStep::LoadFace, face, text});
            Unpainted_.push_back({control, TStep::LayOut});
        }
        Unpainted_.push_back({control, TStep::Paint});
    }

    // The first painting of a face at a size loads it and draws its glyphs;
    // done here, a window's first showing finds them drawn already.
    static void PaintUnseen(QWidget* control) {
        const qreal scale = control->devicePixelRatioF();
        QImage scratch((QSizeF(control->size()) * scale).toSize(), QImage::Format_RGB32);
        if (scratch.isNull()) return;
        scratch.setDevicePixelRatio(scale);
        control->render(&scratch);
    }

    std::vector<QPointer<TForm>> Forms_;
    enum class TStep { LoadFace, LayOut, Paint };
    struct TUnpainted {
        QPointer<QWidget> Control;
        TStep Step;
        QFont Face = {};  // to load, with the text drawn in it
        QString Text = {};
    };
    std::deque<TUnpainted> Unpainted_;  // controls of the form built last
    struct TKind {
        Qt::WindowFlags Flags;  // of a native window a form is shown as
        QSize Size;             // of the first form of the kind
    };
    std::vector<TKind> Kinds_;
};

}  // namespace

void CompleteAfterFirstPaint(TForm* first, const std::vector<TForm*>& forms) {
    new TFormCompletion(first, forms);
}

}  // namespace lintaro::platform
