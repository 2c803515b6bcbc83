// SPDX-License-Identifier: MIT

#include "support/heap_usage.h"

#include <algorithm>
#include <malloc.h>
#include <vector>
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

namespace vaskerel::testing {

// Every heap of the process (the C library's and the process heap among
// them), walked entry by entry, each locked while it is walked.
namespace {

std::vector<HANDLE> ProcessHeaps() {
    std::vector<HANDLE> heaps(64);
    DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    if (count > heaps.size()) {
        heaps.resize(count);
        count = GetProcessHeaps(count, heaps.data());
    }
    heaps.resize(std::min<std::size_t>(count, heaps.size()));
    return heaps;
}

} // namespace

std::size_t HeapInUse() {
    const std::vector<HANDLE> heaps = ProcessHeaps();
    std::size_t inUse = 0;
    for (std::size_t i = 0; i < heaps.size(); ++i) {
        if (HeapLock(heaps[i]) == 0)
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry) != 0) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
                inUse += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return inUse;
}

std::size_t AllHeapInUse() {
    return HeapInUse();
}

long ResidentKiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) == 0)
        return -1;
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

void TrimHeap() {
    _heapmin();
    for (const HANDLE heap : ProcessHeaps())
        HeapCompact(heap, 0);
}

} // namespace vaskerel::testing
