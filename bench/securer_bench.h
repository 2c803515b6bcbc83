// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// Times pasting, securing and reporting long passwords without spaces (one
// letter, table characters, non-ASCII; 100,000 and 1,000,000 characters) in
// the real securer window and prints the figures (times only). Needs a
// running QApplication.
void RunSecurerBenchmark();

// Empties the real securer window's password box after a 300,000-character
// paste (table characters, non-ASCII), without and with 100 Backspaces
// first, and prints the time of the final Delete and the resident memory
// before the paste, before the Delete and after it.
void RunPasswordBoxEmptyingBenchmark();

} // namespace vaskerel
