// SPDX-License-Identifier: MIT

#include "platform/clipboardhints.h"

namespace vaskerel {

namespace {

// A DWORD of 0, as the formats below expect their "no".
const std::string kNo(4, '\0');

} // namespace

// Windows' clipboard history (Win+V) and its cloud clipboard keep nothing
// of a copy that carries ExcludeClipboardContentFromMonitorProcessing
// (any data), and neither do monitors that honour it; the two others say
// the same to each feature on its own, for the versions of Windows that
// read those alone. CopyQ on Windows reads the KDE hint. Qt's windows
// platform puts the bytes of a type it has no converter of its own for under
// the registered clipboard format of exactly that name, in the same data
// object as the text, so a clipboard listener never sees the text without
// them.
std::vector<ClipboardHint> SecretClipboardHints() {
    return {
        {"x-kde-passwordManagerHint", "secret"},
        {"ExcludeClipboardContentFromMonitorProcessing", kNo},
        {"CanIncludeInClipboardHistory", kNo},
        {"CanUploadToCloudClipboard", kNo},
    };
}

} // namespace vaskerel
