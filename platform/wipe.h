// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>

namespace vaskerel {

// Overwrites `size` bytes at `bytes` with zeros in a way the compiler may
// not drop, however dead the buffer looks afterwards.
void WipeBytes(void* bytes, std::size_t size);

// Overwrites the text's bytes in a way the compiler may not drop, then
// empties it; the buffer stays the string's.
void Wipe(std::string& text);

} // namespace vaskerel
