// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <functional>

namespace vaskerel {

// Fills `bytes` from the operating system's cryptographic random source.
// Without it there is no safe password to make: the program stops rather
// than hand out a predictable one.
void FillRandom(unsigned char* bytes, std::size_t size);

// Where random bytes come from: FillRandom, or a scripted series in tests.
using RandomSource = std::function<void(unsigned char* bytes, std::size_t size)>;

} // namespace vaskerel
