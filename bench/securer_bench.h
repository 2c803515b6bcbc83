// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// Times securing and reporting a pasted 100,000-character password in the
// real securer window and prints the figures (times only). Needs a running
// QApplication.
void RunSecurerBenchmark();

} // namespace vaskerel
