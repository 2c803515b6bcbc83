// SPDX-License-Identifier: MIT

#include "core/terminaltext.h"

#include "common/utf8.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace vaskerel {

namespace {

// Rewrites a text byte by byte into a form fit for an error line. ASCII bytes are handled
// directly; from 0x80 up, a whole UTF-8 sequence is decoded and then escaped or copied, and a byte
// that starts no valid sequence is escaped alone. The helpers only append to the output, so the
// loop alone decides how far to move on.
struct Range {
    char32_t first;
    char32_t last;
};

// The code points of Unicode's general category Cf (format characters), from
// the Unicode Character Database 14.0, the version of Qt 6.4's tables, with
// which tests/gui/coretext_test.cpp compares them.
constexpr Range kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x13438}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;

// Whether the code point is a format character or a line or paragraph
// separator, which an error line writes as an escape.
bool IsFormatOrSeparator(char32_t codePoint) {
    if (codePoint == kLineSeparator || codePoint == kParagraphSeparator)
        return true;
    // The search needs the ranges sorted and disjoint. It finds the first range that starts beyond
    // the code point, so only the one before can hold it: for U+200D it stops at 0x202A, and the
    // range before, 0x200B to 0x200F, matches.
    const auto after =
        std::upper_bound(std::begin(kFormatCharacters), std::end(kFormatCharacters), codePoint,
                         [](char32_t value, const Range& range) { return value < range.first; });
    return after != std::begin(kFormatCharacters) && codePoint <= std::prev(after)->last;
}

// Three digits even for small values, so a digit that follows in the text is not read as part of
// the escape: 0x1B gives \033.
void AppendOctal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

// Takes the highest digit first and keeps leading zeros: U+00AD with 4 digits gives 00ad.
void AppendHex(std::string& out, char32_t value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 15];
}

void AppendControl(std::string& out, unsigned char byte) {
    switch (byte) {
    case '\a':
        out += "\\a";
        break;
    case '\b':
        out += "\\b";
        break;
    case '\t':
        out += "\\t";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\v':
        out += "\\v";
        break;
    case '\f':
        out += "\\f";
        break;
    case '\r':
        out += "\\r";
        break;
    default:
        AppendOctal(out, byte);
        break;
    }
}

} // namespace

std::string EscapedForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                AppendControl(out, byte);
            else if (byte == '\\' || byte == '\'')
                out.append(1, '\\').append(1, static_cast<char>(byte));
            else
                out += static_cast<char>(byte);
            ++at;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(text, at);
        // Moving on by one byte lets a valid sequence right after the bad byte still be
        // recognised.
        if (length == 0) {
            out += "\\x";
            AppendHex(out, byte, 2);
            ++at;
            continue;
        }
        const char32_t codePoint = Utf8CodePoint(text.substr(at, length));
        // Values below 0x80 took the branch above, so this is a two-byte sequence and the byte at
        // at + 1 exists. U+009B is 0xC2 0x9B, written \302\233.
        if (codePoint <= 0x9F) {
            AppendOctal(out, byte); // a C1 control, U+0080 to U+009F
            AppendOctal(out, static_cast<unsigned char>(text[at + 1]));
        } else if (IsFormatOrSeparator(codePoint)) {
            out += codePoint <= 0xFFFF ? "\\u" : "\\U";
            AppendHex(out, codePoint, codePoint <= 0xFFFF ? 4 : 8);
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

} // namespace vaskerel
