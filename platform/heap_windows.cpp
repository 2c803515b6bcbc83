// SPDX-License-Identifier: MIT

#include "platform/heap.h"

#include <malloc.h>

namespace vaskerel {

void ReturnFreeHeap() {
    _heapmin();
}

} // namespace vaskerel
