// SPDX-License-Identifier: MIT

#include "platform/heap.h"

#include <malloc.h>

namespace vaskerel {

void ReturnFreeHeap() {
    malloc_trim(0);
}

} // namespace vaskerel
