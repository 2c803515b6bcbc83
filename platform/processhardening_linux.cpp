// SPDX-License-Identifier: MIT

#include "platform/processhardening_posix.h"

#include <sys/prctl.h>

namespace vaskerel {

// A process that is not dumpable writes no core file either, and only a
// process with CAP_SYS_PTRACE may attach to it or read /proc/PID/mem.
bool ForbidAttaching() {
    return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

} // namespace vaskerel
