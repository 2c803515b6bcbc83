// SPDX-License-Identifier: MIT

#include "support/heap_usage.h"

#include <vector>
#include <windows.h>

namespace vaskerel::testing {

// Every heap of the process (the C library's and the process heap among
// them), walked entry by entry, each locked while it is walked.
std::size_t HeapInUse() {
    std::vector<HANDLE> heaps(64);
    DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    if (count > heaps.size()) {
        heaps.resize(count);
        count = GetProcessHeaps(count, heaps.data());
    }
    std::size_t inUse = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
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

} // namespace vaskerel::testing
