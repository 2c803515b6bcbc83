// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// Gives the heap's free memory back to the system, as far as the heap can,
// rather than keeping it for later blocks: after a large text is gone.
void ReturnFreeHeap();

} // namespace vaskerel
