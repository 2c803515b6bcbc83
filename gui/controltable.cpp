// SPDX-License-Identifier: MIT

#include "gui/controltable.h"

#include "gui/clipboard.h"

namespace vaskerel::controltable {

// Tests by cast whether a control is one of the two boxes with secret copies, and connects its
// refusal signal if so; other controls are left alone.
void ConnectCopyRefusals(FormWindow* window, QWidget* control) {
    if (auto* box = qobject_cast<SecretLineEdit*>(control))
        QObject::connect(box, &SecretLineEdit::copyRefused, window, &FormWindow::SayCopyRefused);
    else if (auto* report = qobject_cast<SecretTextEdit*>(control))
        QObject::connect(report, &SecretTextEdit::copyRefused, window, &FormWindow::SayCopyRefused);
}

} // namespace vaskerel::controltable
