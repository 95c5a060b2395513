/*
 * Stands in front of Qt's own line-edit interface: a request for text is answered here, other
 * casts go through to it, and destruction removes it by its cached id.
 */
#include "platform/accessibility/accessible_line_edit.h"

namespace lintaro::platform {

TAccessibleLineEdit::TAccessibleLineEdit(QAccessibleInterface* qtOwn)
    : Own_(qtOwn), OwnId_(QAccessible::uniqueId(qtOwn)) {}

TAccessibleLineEdit::~TAccessibleLineEdit() {
    QAccessible::deleteAccessibleInterface(OwnId_);
}

void* TAccessibleLineEdit::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return Own_->interface_cast(type);
}

}  // namespace lintaro::platform
