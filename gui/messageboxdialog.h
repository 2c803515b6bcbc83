// SPDX-License-Identifier: MIT

#pragma once

#include "core/messagebox.h"

#include <string>

class QWidget;

namespace vaskerel {

// The real message box: modal, with exactly the buttons, icon and default
// button that buttons names. Returns the button pressed; Escape or closing a
// Yes/No box counts as No.
MessageBoxAnswer ShowMessageBox(QWidget* parent, const std::string& prompt,
                                MessageBoxButtons buttons, const std::string& title);

} // namespace vaskerel
