// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace vaskerel {

// Fills `bytes` from the operating system's cryptographic random source.
// Without it there is no safe password to make; the program stops rather
// than hand out a predictable one.
void FillRandom(unsigned char* bytes, std::size_t size);

// Has `forget` called in the child of every later fork, so that bits fetched
// ahead by the parent are never handed out twice. Where processes do not
// fork, it does nothing.
void ForgetInForkedChild(void (*forget)());

} // namespace vaskerel
