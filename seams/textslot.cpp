// SPDX-License-Identifier: MIT

#include "seams/textslot.h"

#include "platform/wipe.h"

namespace vaskerel {

void TextSlot::Append(const std::string& piece) {
    std::string old = Text();
    std::string text;
    text.reserve(old.size() + piece.size()); // no growth leaves a copy behind
    text.append(old).append(piece);
    Wipe(old);
    SetText(text);
    Wipe(text);
}

} // namespace vaskerel
