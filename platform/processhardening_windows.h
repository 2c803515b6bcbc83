// SPDX-License-Identifier: MIT

#pragma once

// What the process's hardening on Windows (processhardening_windows.cpp)
// offers its tests besides HardenProcess.

#include <windows.h>

namespace vaskerel {

// HardenProcess, with the process's own access list set through `process`,
// a handle to this process: the tests give it one without the right to
// change that list, to see that the other steps (the token's list, the
// threads' lists) are taken all the same. Returns the Windows error code of
// the first step that failed, 0 when all took effect.
[[nodiscard]] DWORD HardenProcessThrough(HANDLE process);

} // namespace vaskerel
