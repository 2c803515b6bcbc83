// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace vaskerel::testing {

// The bytes of the heap's blocks in use, as the system's heap counts them:
// glibc's mallinfo2 on Linux, the busy entries of every heap of the process
// on Windows. One file for each system (heap_usage_linux.cpp,
// heap_usage_windows.cpp); the build picks it.
std::size_t HeapInUse();

// The same with the large blocks that the heap maps on their own (glibc's
// mmap'd blocks; Windows' heaps list theirs among the busy entries already).
std::size_t AllHeapInUse();

// The memory of this process that is resident in RAM, in KiB: VmRSS on
// Linux, the working set on Windows.
long ResidentKiB();

// Has the heap give back to the system whatever free memory it can:
// malloc_trim on Linux, the C library's and every heap's compaction on
// Windows.
void TrimHeap();

} // namespace vaskerel::testing
