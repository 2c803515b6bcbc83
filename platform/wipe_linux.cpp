// SPDX-License-Identifier: MIT

#include "platform/wipe.h"

#include <cstring>

namespace vaskerel {

void WipeBytes(void* bytes, std::size_t size) {
    explicit_bzero(bytes, size);
}

void Wipe(std::string& text) {
    explicit_bzero(text.data(), text.size());
    text.clear();
}

} // namespace vaskerel
