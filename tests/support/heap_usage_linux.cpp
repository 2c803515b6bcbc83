// SPDX-License-Identifier: MIT

#include "support/heap_usage.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

namespace vaskerel::testing {

// Takes the heap's figures from glibc's mallinfo2 and the resident size from the kernel's status
// file, afresh on each call, so readings can be compared.
std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

std::size_t AllHeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // stol skips the leading blanks and stops at the unit: "VmRSS:   5120 kB" gives 5120.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    std::fputs("no VmRSS in /proc/self/status\n", stderr);
    std::abort();
}

void TrimHeap() {
    malloc_trim(0);
}

} // namespace vaskerel::testing
