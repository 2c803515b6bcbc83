// SPDX-License-Identifier: MIT

#pragma once

class QString;

namespace vaskerel {

enum class ClipboardText {
    Plain,  // an ordinary text, such as a count
    Secret, // a password: clipboard managers are asked not to keep it
};

// Empties the system clipboard, then puts the text on it as plain text,
// unchanged. A secret also carries the hint that clipboard history managers
// honour (x-kde-passwordManagerHint: secret); pasting still gives the text.
void CopyToClipboard(const QString& text, ClipboardText kind);

} // namespace vaskerel
