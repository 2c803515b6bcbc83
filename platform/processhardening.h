// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// Keeps the passwords the windows and vaskerel-cli handle inside this process: no core file is
// ever written (the core limit drops to 0, hard limit included) and the
// process becomes non-dumpable, which also keeps other processes of the same
// user from attaching to it or reading its memory. Called first thing at
// start-up, before any window exists. Returns true when both took effect.
[[nodiscard]] bool HardenProcess();

// HardenProcess, and if it fails, one line on standard error that says so,
// "PROGRAM: warning: ...", before the program goes on unprotected.
void HardenProcessOrWarn(const char* programName);

// What the window program adds before its toolkit starts. On Windows, the
// cache in which oleaut32 keeps freed strings (BSTRs) to hand them out
// again is switched off, so that the texts that UI Automation carries to a
// screen reader, a password among them, go back to the heap as soon as they
// are freed instead of being kept there. That heap is the system's
// (CoTaskMemFree), not the wiping one: their bytes stay until it reuses
// the place. On Linux there is nothing to add.
void HardenWindowProgram();

} // namespace vaskerel
