// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace vaskerel {

// Empties the text and overwrites what the heap will not: a short text that
// the string keeps inside itself (on the stack, say) is overwritten in a way
// the compiler may not drop. A longer text lies in a heap block, which every
// executable's heap wipes when the block is freed; it is left to that.
void Wipe(std::string& text);

} // namespace vaskerel
