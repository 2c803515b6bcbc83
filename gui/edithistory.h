// SPDX-License-Identifier: MIT

#pragma once

class QLineEdit;

namespace vaskerel {

// A text box keeps every edit for undo: one record per character typed,
// pasted or deleted, which spells the text out in memory. Emptying the box,
// by the program or by the user's deletions, drops those records but leaves
// their bytes where they were. For a box the user types a password into,
// this overwrites them the moment the box becomes empty, so the emptied box
// holds no trace of what it held (and Undo cannot bring it back).
void ForgetEditsWhenEmptied(QLineEdit* box);

} // namespace vaskerel
