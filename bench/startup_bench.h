// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// The benchmark's own executable started with this argument does what the
// program does at start-up (the toolkit, the menu window shown and painted)
// and ends.
inline constexpr const char* kStartUpOnceArgument = "--start-up-once";
[[nodiscard]] int StartUpOnce(int argc, char* argv[]);

// Times start-ups in fresh processes (the benchmark started with the
// argument above), from spawning to the end of the process.
void RunStartUpBenchmark();

} // namespace vaskerel
