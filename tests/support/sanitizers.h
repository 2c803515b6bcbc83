// SPDX-License-Identifier: MIT

#pragma once

// VASKEREL_ASAN is 1 in a build under AddressSanitizer, which owns the heap
// there: the suite's wiping heap is left out, and so are the tests that read
// the process's memory or limit its address space.
#if defined(__SANITIZE_ADDRESS__)
#define VASKEREL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VASKEREL_ASAN 1
#endif
#endif
