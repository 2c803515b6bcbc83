// SPDX-License-Identifier: MIT

#include "seams/wipe.h"

#include <cstring>

namespace vaskerel {

void Wipe(std::string& text) {
    explicit_bzero(text.data(), text.size());
    text.clear();
}

} // namespace vaskerel
