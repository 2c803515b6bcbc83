// SPDX-License-Identifier: MIT

#include "app/processhardening.h"

#include <sys/resource.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace vaskerel {

// Turns off core dumps and, on Linux, makes the process non-dumpable, returning true only if each
// step succeeded.
bool HardenProcess() {
    const rlimit noCore{0, 0};
    bool hardened = setrlimit(RLIMIT_CORE, &noCore) == 0;
#if defined(__linux__)
    // The call stands left of && so that it runs even when setrlimit has failed.
    hardened = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && hardened;
#endif
    return hardened;
}

} // namespace vaskerel
