// SPDX-License-Identifier: MIT

#pragma once

#include <string>

class QWidget;

namespace vaskerel {

// The real message box: modal, with exactly the buttons, icon and default
// button that the buttons value names (0: OK alone, no icon; 36: Yes and No,
// question icon, Yes default). Returns 1 for OK, 6 for Yes, 7 for No.
int ShowMessageBox(QWidget* parent, const std::string& prompt, int buttons,
                   const std::string& title);

} // namespace vaskerel
