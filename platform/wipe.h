// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>

namespace vaskerel {

// Overwrites `size` bytes at `bytes` with zeros in a way the compiler may
// not drop, however dead the buffer looks afterwards.
void WipeBytes(void* bytes, std::size_t size);

// Empties the text, overwriting its bytes where the heap will not: a short
// text that the string keeps inside itself (on the stack, say) is
// overwritten in a way the compiler may not drop. Where the executable's
// heap wipes every block it frees (platform/wipingheap_*.cpp), a longer text
// is left to it.
void Wipe(std::string& text);

} // namespace vaskerel
