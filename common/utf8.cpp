// SPDX-License-Identifier: MIT

#include "common/utf8.h"

namespace vaskerel {

// The lead byte fixes the length and the range of the second byte, and the bytes after it are then
// checked. The decoder below checks nothing, so it needs exactly the bytes measured here, never an
// empty view.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        // Past the end this gives 0, which no continuation range accepts, so a truncated sequence
        // fails like a malformed one.
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    };
    const unsigned char lead = byte(0);
    // The bounds test tells a real NUL, length 1, from the end of the text.
    if (at < text.size() && lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // ED A0 80 would be U+D800, the first surrogate.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) // not a continuation byte
            return 0;
    }
    return length;
}

char32_t Utf8CodePoint(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    char32_t value = sequence.size() == 1   ? lead
                     : sequence.size() == 2 ? lead & 0x1F
                     : sequence.size() == 3 ? lead & 0x0F
                                            : lead & 0x07;
    // E2 82 AC goes 0x2, 0x82, 0x20AC.
    for (std::size_t i = 1; i < sequence.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return value;
}

} // namespace vaskerel
