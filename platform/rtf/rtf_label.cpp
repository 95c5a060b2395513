// Placeholder until the label lands.
#include "platform/rtf/rtf_label.h"
namespace lintaro::platform {
struct TRTFLabel::TLaidOut {};
TRTFLabel::TRTFLabel(QWidget* parent, const QString& name, TBounds bounds) : QWidget(parent) {
    // Qt::NoFocus keeps the label out of the Tab order.
    setObjectName(name); setGeometry(bounds.Rect()); setFocusPolicy(Qt::NoFocus);
}
TRTFLabel::~TRTFLabel() = default;
// The text is moved into the member first and parsed from there, because the parameter no longer
// holds it after the move.
void TRTFLabel::SetRichText(std::string rtf) { RichText_ = std::move(rtf); Document_ = rtf::ReadRtf(RichText_); }
QStringList TRTFLabel::VisibleLines() const { return {}; }
void TRTFLabel::paintEvent(QPaintEvent*) {}
void TRTFLabel::resizeEvent(QResizeEvent*) {}
void TRTFLabel::changeEvent(QEvent*) {}
void TRTFLabel::Layout() const {}
}
