// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// Prints the heap in use and the time per switch while the suite switches
// between the two tool windows many times.
void RunSwitchingBenchmark();

} // namespace vaskerel
