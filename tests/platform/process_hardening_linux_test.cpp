// SPDX-License-Identifier: MIT

// The hardening at start-up as Linux applies it.
//
// Skipped on Windows: setrlimit(2) and prctl(2) in a forked child;
// ProcessHardening.NoDumpAndNoReadingFromOutside checks the Windows hardening.

#include "platform/processhardening.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vaskerel {
namespace {

// Runs in a child so the test process itself keeps its limits.
TEST(ProcessHardening, ForbidsCoreDumpsAndAttaching) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit some{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_CORE, &some);
        prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
        if (prctl(PR_GET_DUMPABLE) != 1)
            _exit(10);
        if (!HardenProcess())
            _exit(11);
        rlimit core{};
        if (getrlimit(RLIMIT_CORE, &core) != 0 || core.rlim_cur != 0 || core.rlim_max != 0)
            _exit(12);
        if (prctl(PR_GET_DUMPABLE) != 0)
            _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace vaskerel
