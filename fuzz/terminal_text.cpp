// SPDX-License-Identifier: MIT

// The escaping of an error line (core/terminaltext.h) on any bytes:
// - safe: the line is printable ASCII and well-formed UTF-8, with no
//   control, no format character, no default-ignorable code point, no space
//   but U+0020 and no separator left raw, no quote that could end the
//   argument's quotes, and no combining mark raw at the start or after an
//   escape;
// - unambiguous: a decoder of the escapes, written here, reads the line back
//   to the very bytes it came from, so two different texts never give the
//   same line;
// - no more than needed: printable ASCII other than the backslash and the
//   quote, visible Latin letters and symbols and a mark after a letter are
//   never escaped.
// The code points below are restated from Unicode 14.0's data files in
// their own form, and the marks are a sample: the combining diacritical
// marks' blocks, all marks in 14.0.

#include "core/terminaltext.h"
#include "fuzz/fuzzing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// What a line never shows raw: DerivedCoreProperties.txt's
// Default_Ignorable_Code_Point, UnicodeData.txt's Cf, Zs but U+0020, Zl, Zp.
constexpr Range kNeverRaw[] = {
    // Default_Ignorable_Code_Point
    {0x00AD, 0x00AD},
    {0x034F, 0x034F},
    {0x061C, 0x061C},
    {0x115F, 0x1160},
    {0x17B4, 0x17B5},
    {0x180B, 0x180D},
    {0x180E, 0x180E},
    {0x180F, 0x180F},
    {0x200B, 0x200F},
    {0x202A, 0x202E},
    {0x2060, 0x2064},
    {0x2065, 0x2065},
    {0x2066, 0x206F},
    {0x3164, 0x3164},
    {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFF8},
    {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A},
    {0xE0000, 0xE0000},
    {0xE0001, 0xE0001},
    {0xE0002, 0xE001F},
    {0xE0020, 0xE007F},
    {0xE0080, 0xE00FF},
    {0xE0100, 0xE01EF},
    {0xE01F0, 0xE0FFF},
    // Cf beyond those
    {0x0600, 0x0605},
    {0x06DD, 0x06DD},
    {0x070F, 0x070F},
    {0x0890, 0x0891},
    {0x08E2, 0x08E2},
    {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD},
    {0x110CD, 0x110CD},
    {0x13430, 0x13438},
    // Zs but U+0020, Zl, Zp
    {0x00A0, 0x00A0},
    {0x1680, 0x1680},
    {0x2000, 0x200A},
    {0x202F, 0x202F},
    {0x205F, 0x205F},
    {0x3000, 0x3000},
    {0x2028, 0x2028},
    {0x2029, 0x2029},
    // C1 controls
    {0x0080, 0x009F},
};

// Combining marks (Mn, Mc, Me) of Unicode 14.0: the blocks of combining
// diacritical marks, each assigned in full but U+034F, an ignorable one.
constexpr Range kSomeMarks[] = {
    {0x0300, 0x034E}, {0x0350, 0x036F}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20F0}, {0xFE20, 0xFE2F}};

// Shown as they are when they follow nothing special: visible Latin-1 and
// Latin Extended letters and symbols.
constexpr Range kAlwaysRaw[] = {{0x00A1, 0x00AC}, {0x00AE, 0x024F}};

template <std::size_t N> bool In(const Range (&ranges)[N], char32_t c) {
    for (const Range& range : ranges) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return false;
}

// One well-formed UTF-8 sequence at `at` (RFC 3629), or length 0.
std::size_t SequenceAt(std::string_view text, std::size_t at, char32_t& value) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if ((lead >= 0x80 && lead < 0xC0) || lead >= 0xF8 || text.size() - at < length)
        return 0;
    value = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3Fu);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    return length;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1; // the line writes lowercase digits alone
}

// The digits of an escape, in `base`, all `count` of them there.
bool Digits(std::string_view line, std::size_t at, std::size_t count, int base,
            std::uint32_t& value) {
    if (line.size() - at < count)
        return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int digit = HexDigit(line[at + i]);
        if (digit < 0 || digit >= base)
            return false;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads the line back, checking on the way what it may show raw and what
// it escapes.
std::string ReadBack(std::string_view line) {
    std::string text;
    bool afterRaw = false; // the last thing read was a character shown raw
    for (std::size_t at = 0; at < line.size();) {
        const char c = line[at];
        if (c != '\\') {
            char32_t value = 0;
            const std::size_t length = SequenceAt(line, at, value);
            VASKEREL_FUZZ_CHECK(length > 0);                     // well-formed UTF-8
            VASKEREL_FUZZ_CHECK(value >= 0x20 && value != 0x7F); // no control
            VASKEREL_FUZZ_CHECK(value != '\'');                  // no end to the quotes
            VASKEREL_FUZZ_CHECK(!In(kNeverRaw, value));
            VASKEREL_FUZZ_CHECK(afterRaw || !In(kSomeMarks, value)); // a mark has its base
            text.append(line.substr(at, length));
            at += length;
            afterRaw = true;
            continue;
        }
        VASKEREL_FUZZ_CHECK(at + 1 < line.size()); // no lone backslash at the end
        const char kind = line[at + 1];
        std::uint32_t value = 0;
        static constexpr std::string_view kNamed = "\\\\''a\ab\bt\tn\nv\vf\fr\r";
        const std::size_t named = kNamed.find(kind);
        if (named != std::string_view::npos && named % 2 == 0) {
            text += kNamed[named + 1];
            at += 2;
        } else if (kind >= '0' && kind <= '3') {
            VASKEREL_FUZZ_CHECK(Digits(line, at + 1, 3, 8, value));
            // only what has no other way to be written: C0 controls and
            // DEL, or the bytes of a C1 control
            VASKEREL_FUZZ_CHECK(value < 0x20 || value >= 0x7F);
            text += static_cast<char>(value);
            at += 4;
        } else if (kind == 'x') {
            VASKEREL_FUZZ_CHECK(Digits(line, at + 2, 2, 16, value));
            VASKEREL_FUZZ_CHECK(value >= 0x80); // a byte that is not UTF-8
            text += static_cast<char>(value);
            at += 4;
        } else {
            VASKEREL_FUZZ_CHECK(kind == 'u' || kind == 'U');
            const std::size_t digits = kind == 'u' ? 4 : 8;
            VASKEREL_FUZZ_CHECK(Digits(line, at + 2, digits, 16, value));
            VASKEREL_FUZZ_CHECK((kind == 'u') == (value <= 0xFFFF));
            VASKEREL_FUZZ_CHECK(value >= 0xA0 && value <= 0x10FFFF &&
                                (value < 0xD800 || value > 0xDFFF));
            // never a visible letter, nor a mark that has a base
            VASKEREL_FUZZ_CHECK(!In(kAlwaysRaw, value));
            VASKEREL_FUZZ_CHECK(!(afterRaw && In(kSomeMarks, value)));
            AppendUtf8(text, value);
            at += 2 + digits;
        }
        afterRaw = false;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string line = vaskerel::EscapedForTerminal(text);
    VASKEREL_FUZZ_CHECK(ReadBack(line) == text);
    return 0;
}
