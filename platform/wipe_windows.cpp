// SPDX-License-Identifier: MIT

#include "platform/wipe.h"

#include <windows.h>

namespace vaskerel {

// Both functions zero memory through SecureZeroMemory.
void WipeBytes(void* bytes, std::size_t size) {
    SecureZeroMemory(bytes, size);
}

void Wipe(std::string& text) {
    // Has to precede clear(), after which size() is 0.
    SecureZeroMemory(text.data(), text.size());
    text.clear();
}

} // namespace vaskerel
