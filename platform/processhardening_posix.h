// SPDX-License-Identifier: MIT

#pragma once

// What the hardening on POSIX systems (processhardening_posix.cpp) asks of
// each system's own file: POSIX has a core limit, but no call that keeps
// other processes of the same user out of this one.

namespace vaskerel {

// Keeps other processes of the same user from attaching to this one or
// reading its memory, and the system from dumping it. Returns whether it
// took effect, with errno set when not. On Linux, prctl(PR_SET_DUMPABLE)
// (processhardening_linux.cpp).
[[nodiscard]] bool ForbidAttaching();

} // namespace vaskerel
