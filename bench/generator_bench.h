// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// Times generation runs of 12, 999 and 9999 characters in the toolkit-free
// core and in the real generator window, and prints the figures and the
// frames the window showed (times only). Needs a running QApplication.
void RunGeneratorBenchmark();

} // namespace vaskerel
