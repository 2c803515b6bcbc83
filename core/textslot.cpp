// SPDX-License-Identifier: MIT

#include "core/textslot.h"

#include "platform/wipe.h"

namespace vaskerel {

void TextSlot::Append(const std::string& piece) {
    std::string text = Text();
    text += piece; // the block it outgrows is freed, and the heap wipes it
    SetText(text);
    Wipe(text);
}

} // namespace vaskerel
