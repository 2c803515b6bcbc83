// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// Times pasting, securing and reporting long passwords without spaces (one
// letter, table characters, non-ASCII; 100,000 and 1,000,000 characters) in
// the real securer window and prints the figures (times only). Needs a
// running QApplication.
void RunSecurerBenchmark();

} // namespace vaskerel
