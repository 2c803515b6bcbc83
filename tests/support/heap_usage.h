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

} // namespace vaskerel::testing
