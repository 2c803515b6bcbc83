// SPDX-License-Identifier: MIT

#include "platform/clipboardhints.h"

namespace vaskerel {

// Klipper, GPaste, CopyQ and the like skip a copy that carries this.
std::vector<ClipboardHint> SecretClipboardHints() {
    return {{"x-kde-passwordManagerHint", "secret"}};
}

} // namespace vaskerel
