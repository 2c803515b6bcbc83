// SPDX-License-Identifier: MIT

#include "platform/processhardening_posix.h"

#include "platform/processhardening.h"
#include "platform/processhardening_p.h"

#include <cerrno>
#include <cstring>
#include <sys/resource.h>

namespace vaskerel {

// The core limit is POSIX's; keeping other processes out is each system's
// own (ForbidAttaching), tried whether or not the limit took.
bool HardenProcess() {
    const rlimit noCore{0, 0};
    bool hardened = setrlimit(RLIMIT_CORE, &noCore) == 0;
    hardened = ForbidAttaching() && hardened;
    return hardened;
}

std::string HardeningFailure() {
    errno = 0;
    if (HardenProcess())
        return {};
    const int error = errno;
    return error != 0 ? std::strerror(error) : "unknown reason";
}

// What it switches off is Windows' alone.
void HardenWindowProgram() {}

} // namespace vaskerel
