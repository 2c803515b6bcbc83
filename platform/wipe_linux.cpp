// SPDX-License-Identifier: MIT

#include "platform/wipe.h"

#include <cstdint>
#include <cstring>

namespace vaskerel {

void WipeBytes(void* bytes, std::size_t size) {
    explicit_bzero(bytes, size);
}

void Wipe(std::string& text) {
    const auto data = reinterpret_cast<std::uintptr_t>(text.data());
    const auto self = reinterpret_cast<std::uintptr_t>(&text);
    if (data >= self && data < self + sizeof text) {
        // The whole inline buffer: a text that shrank left bytes past its end.
        text.resize(text.capacity());
        explicit_bzero(text.data(), text.size());
    }
    text.clear();
}

} // namespace vaskerel
