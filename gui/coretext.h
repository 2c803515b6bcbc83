// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vaskerel {

// The core works on byte strings; the boxes hold UTF-16. Texts cross between
// them in generalised UTF-8: UTF-8 for every valid text, and an unpaired
// surrogate as the three bytes its code unit would take, so any text a box
// can hold comes back unchanged. A leading U+FEFF is a character like any
// other, never a byte-order mark.
std::string ToCoreText(const QString& text);

// The inverse of ToCoreText. A byte that starts no well-formed sequence
// gives U+FFFD.
QString FromCoreText(std::string_view bytes);

// The last text that crossed between one box and the core, in both forms, so
// that reading back what was just assigned costs no conversion and assigning
// the old text with a piece appended converts only the piece.
class CoreTextCache final {
public:
    const std::string& ToCore(const QString& text);
    const QString& FromCore(const std::string& bytes);

private:
    QString m_text;
    std::string m_bytes;
    // Whether m_bytes decodes to m_text and ends on a whole sequence.
    bool m_known = false;
};

} // namespace vaskerel
