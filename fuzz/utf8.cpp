// SPDX-License-Identifier: MIT

// The reading of UTF-8 (common/utf8.h) against a decoder written from
// RFC 3629 alone: at every position of any bytes, the same length, 0 where
// no well-formed sequence starts, and the same code point.

#include "common/utf8.h"

#include "fuzz/fuzzing.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

struct Decoded {
    std::size_t length = 0; // 0: not a well-formed sequence
    char32_t codePoint = 0;
};

// RFC 3629, section 3: the lead byte's high bits give the length; each byte
// after it is 10xxxxxx; the value must need that many bytes (no overlong
// form), and lie outside the surrogates and at most at U+10FFFF.
Decoded Rfc3629(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return {};
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t value = 0;
    if ((lead & 0x80) == 0x00) {
        return {1, lead};
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return {};
    }
    if (text.size() - at < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {};
        value = (value << 6) | (next & 0x3Fu);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return {};
    return {length, value};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at <= text.size(); ++at) {
        const Decoded expected = Rfc3629(text, at);
        const std::size_t length = vaskerel::Utf8SequenceLength(text, at);
        VASKEREL_FUZZ_CHECK(length == expected.length);
        if (length > 0)
            VASKEREL_FUZZ_CHECK(vaskerel::Utf8CodePoint(text.substr(at, length)) ==
                                expected.codePoint);
    }
    return 0;
}
