// SPDX-License-Identifier: MIT

#include "seams/terminaltext.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace vaskerel {

namespace {

// Turns a text into a form an error line can repeat, in one pass from front to back. Each step
// takes one ASCII byte, one well-formed UTF-8 sequence or one byte that starts none, and appends
// it to the output as it stands or as an escape. The sorted table of format characters is searched
// only for code points above U+009F.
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
    // Finds the first range that starts after the code point, so only the range before it can hold
    // the code point; this needs the table sorted and without overlaps. For U+200C that is U+200B
    // to U+200F. Below U+00AD no range comes before, and the test against begin keeps std::prev
    // from stepping off the table.
    const auto after =
        std::upper_bound(std::begin(kFormatCharacters), std::end(kFormatCharacters), codePoint,
                         [](char32_t value, const Range& range) { return value < range.first; });
    return after != std::begin(kFormatCharacters) && codePoint <= std::prev(after)->last;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How many bytes the well-formed UTF-8 sequence at `at` takes, or 0 when the
// byte there starts none: a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, or a sequence cut short.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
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
        if (!IsContinuation(byte(i)))
            return 0;
    }
    return length;
}

// Writes three digits every time, so a digit that follows in the text cannot be read as part of
// the escape: 0x1B gives \033.
void AppendOctal(std::string& out, unsigned char byte) {
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

// Takes four bits at a time, highest first, and keeps leading zeros; 0xAD with four digits gives
// 00ad.
void AppendHex(std::string& out, char32_t value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 15];
}

// The code point of a well-formed UTF-8 sequence.
char32_t CodePoint(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    char32_t value = sequence.size() == 1   ? lead
                     : sequence.size() == 2 ? lead & 0x1F
                     : sequence.size() == 3 ? lead & 0x0F
                                            : lead & 0x07;
    for (std::size_t i = 1; i < sequence.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return value;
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
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            out += "\\x";
            AppendHex(out, byte, 2);
            ++at;
            continue;
        }
        const char32_t codePoint = CodePoint(text.substr(at, length));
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
