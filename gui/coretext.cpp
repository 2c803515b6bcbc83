// SPDX-License-Identifier: MIT

#include "gui/coretext.h"

#include <cstdint>

namespace vaskerel {

namespace {

// Converts between QString's UTF-16 and UTF-8 bytes, except that unpaired surrogates are encoded
// too, and read back, instead of being rejected. ToCoreText joins surrogate pairs and writes codes
// through AppendUnit; FromCoreText reads them through AppendDecoded, which puts a replacement
// character for a malformed byte. CoreTextCache keeps the last text with its bytes, so that an
// unchanged text is not converted again and a grown one is decoded only in its new part.
void AppendUnit(std::string& bytes, char32_t code) {
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // For example, 0x1F600 becomes F0 9F 98 80.
        bytes += static_cast<char>(0xF0 | (code >> 18));
        bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes `bytes` onto the end of `text`; returns whether every byte was part
// of a well-formed sequence.
bool AppendDecoded(QString& text, std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // Enough for the worst case: a sequence never yields more UTF-16 units than it has bytes.
    text.reserve(text.size() + static_cast<qsizetype>(n));
    bool wellFormed = true;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            text += QChar(char16_t{lead});
            ++i;
            continue;
        }
        // Stays 0 for a byte that cannot start a sequence: 80 to C1 and F5 to FF.
        std::size_t length = 0;
        char32_t code = 0;
        char32_t lowest = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
            lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            lowest = 0x10000;
        }
        // The length test comes first, so a sequence cut off by the end of the input is never read
        // past it.
        bool whole = length != 0 && i + length <= n;
        for (std::size_t k = 1; whole && k < length; ++k) {
            if (!IsContinuation(p[i + k]))
                whole = false;
            else
                code = (code << 6) | (p[i + k] & 0x3F);
        }
        // The lower bound refuses overlong forms: E0 80 80 decodes to 0, below 0x800. The upper
        // one refuses F4 90 80 80, which is 0x110000.
        if (!whole || code < lowest || code > 0x10FFFF) {
            text += QChar(QChar::ReplacementCharacter);
            wellFormed = false;
            // Skips the bad byte alone, so E2 41 still yields the letter A after the replacement
            // character.
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(static_cast<char16_t>(code));
        }
        i += length;
    }
    return wellFormed;
}

} // namespace

std::string ToCoreText(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const QChar* units = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = units[i].unicode();
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // counts as unpaired.
        if (QChar::isHighSurrogate(unit) && i + 1 < n && units[i + 1].isLowSurrogate()) {
            AppendUnit(bytes, QChar::surrogateToUcs4(unit, units[i + 1].unicode()));
            ++i;
        } else {
            // Unpaired surrogates included: each is written as its own code.
            AppendUnit(bytes, unit);
        }
    }
    return bytes;
}

QString FromCoreText(std::string_view bytes) {
    QString text;
    AppendDecoded(text, bytes);
    return text;
}

// The reference is to the cache's own member, so a later call can change what it shows.
const std::string& CoreTextCache::ToCore(const QString& text) {
    if (!m_known || text != m_text) {
        m_text = text;
        m_bytes = ToCoreText(text);
        m_known = true;
    }
    return m_bytes;
}

const QString& CoreTextCache::FromCore(const std::string& bytes) {
    const std::size_t kept = m_bytes.size();
    if (m_known && bytes.size() >= kept && bytes.compare(0, kept, m_bytes) == 0) {
        // The old text with a piece appended: decode the piece alone.
        const std::string_view piece = std::string_view(bytes).substr(kept);
        // Decoding the piece alone is right only because the old bytes were well-formed and so did
        // not end inside a sequence.
        m_known = AppendDecoded(m_text, piece);
        m_bytes.append(piece);
    } else {
        m_text.clear();
        // After malformed input the text holds replacement characters that the bytes do not, so
        // the pair is marked unknown and ToCore encodes afresh.
        m_known = AppendDecoded(m_text, bytes);
        m_bytes = bytes;
    }
    // A text with a malformed byte is decoded in full again next time.
    return m_text;
}

} // namespace vaskerel
