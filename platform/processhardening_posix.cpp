// SPDX-License-Identifier: MIT

#include "platform/processhardening.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace vaskerel {

bool HardenProcess() {
    const rlimit noCore{0, 0};
    bool hardened = setrlimit(RLIMIT_CORE, &noCore) == 0;
#if defined(__linux__)
    hardened = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && hardened;
#endif
    return hardened;
}

void HardenProcessOrWarn(const char* programName) {
    errno = 0;
    if (HardenProcess())
        return;
    const int error = errno;
    std::fprintf(stderr,
                 "%s: warning: cannot forbid core dumps and debugger access, so a password "
                 "could end up in a core file or another process: %s\n",
                 programName, error != 0 ? std::strerror(error) : "unknown reason");
}

// What it switches off is Windows' alone.
void HardenWindowProgram() {}

} // namespace vaskerel
