// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace vaskerel {

// Overwrites the text's bytes in a way the compiler may not drop, then
// empties it; the buffer stays the string's.
void Wipe(std::string& text);

} // namespace vaskerel
