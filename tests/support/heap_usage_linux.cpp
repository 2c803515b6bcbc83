// SPDX-License-Identifier: MIT

#include "support/heap_usage.h"

#include <malloc.h>

namespace vaskerel::testing {

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

std::size_t AllHeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace vaskerel::testing
