// SPDX-License-Identifier: MIT

// The part of the hardening that every system says alike: its warning.

#include "platform/processhardening.h"

#include "platform/processhardening_p.h"

#include <cstdio>
#include <string>

namespace vaskerel {

void HardenProcessOrWarn(const char* programName) {
    const std::string failure = HardeningFailure();
    if (failure.empty())
        return;
    std::fprintf(stderr,
                 "%s: warning: cannot forbid core dumps and debugger access, so a password "
                 "could end up in a core file or another process: %s\n",
                 programName, failure.c_str());
}

} // namespace vaskerel
