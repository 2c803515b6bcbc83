// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

namespace vaskerel {

// One format that a secret copy carries beside its text: a MIME type as Qt
// names clipboard formats, and the bytes put under it.
struct ClipboardHint {
    std::string format;
    std::string bytes;
};

// The formats that ask the system's clipboard history, its cloud clipboard
// and clipboard managers to leave a copied password alone. Every system's
// list starts with x-kde-passwordManagerHint, which the managers of Linux
// desktops honour, and cross-platform managers too.
std::vector<ClipboardHint> SecretClipboardHints();

} // namespace vaskerel
