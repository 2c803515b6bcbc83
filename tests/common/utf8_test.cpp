// SPDX-License-Identifier: MIT

// The reading of UTF-8 held to Unicode's table of well-formed byte
// sequences, written out here on its own: each row's lead bytes, the range
// its second byte takes (narrower than 80..BF after E0, ED, F0 and F4,
// which is what keeps out overlong forms, surrogates and code points past
// U+10FFFF) and the code points it covers. Every lead byte is tried with
// every second byte, and every byte after them; what the table leaves out
// reaches an error line in hexadecimal, a byte at a time.

#include "common/utf8.h"
#include "core/terminaltext.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vaskerel {
namespace {

struct Row {
    unsigned char firstLead, lastLead;
    unsigned char lowSecond, highSecond;
    std::size_t length;
    char32_t firstCodePoint, lastCodePoint;
};

// Unicode's Table 3-7, "Well-Formed UTF-8 Byte Sequences".
const std::vector<Row> kWellFormed = {
    {0x00, 0x7F, 0x00, 0x00, 1, 0x0000, 0x007F},     {0xC2, 0xDF, 0x80, 0xBF, 2, 0x0080, 0x07FF},
    {0xE0, 0xE0, 0xA0, 0xBF, 3, 0x0800, 0x0FFF},     {0xE1, 0xEC, 0x80, 0xBF, 3, 0x1000, 0xCFFF},
    {0xED, 0xED, 0x80, 0x9F, 3, 0xD000, 0xD7FF},     {0xEE, 0xEF, 0x80, 0xBF, 3, 0xE000, 0xFFFF},
    {0xF0, 0xF0, 0x90, 0xBF, 4, 0x10000, 0x3FFFF},   {0xF1, 0xF3, 0x80, 0xBF, 4, 0x40000, 0xFFFFF},
    {0xF4, 0xF4, 0x80, 0x8F, 4, 0x100000, 0x10FFFF},
};

// The table's row for a lead byte, or null for a byte that leads nothing
// (a continuation byte, C0, C1, F5 to FF).
const Row* RowOf(unsigned lead) {
    for (const Row& row : kWellFormed) {
        if (lead >= row.firstLead && lead <= row.lastLead)
            return &row;
    }
    return nullptr;
}

std::string Bytes(std::initializer_list<unsigned> bytes) {
    std::string text;
    for (const unsigned byte : bytes)
        text += static_cast<char>(byte);
    return text;
}

// `lead`, `second`, then continuation bytes up to `length`: 80 or BF.
std::string Sequence(unsigned lead, unsigned second, std::size_t length, unsigned rest) {
    std::string text = Bytes({lead});
    if (length >= 2)
        text += static_cast<char>(second);
    while (text.size() < length)
        text += static_cast<char>(rest);
    return text;
}

std::string Hex(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
        text += escape;
    }
    return text;
}

TEST(Utf8, EveryLeadByteTakesTheSecondBytesOfItsRowOnly) {
    for (unsigned lead = 0; lead <= 0xFF; ++lead) {
        const Row* row = RowOf(lead);
        for (unsigned second = 0; second <= 0xFF; ++second) {
            // A byte that leads nothing is tried with as many continuation
            // bytes after it as the longest sequence takes.
            const std::size_t length = row != nullptr && row->length > 1 ? row->length : 4;
            const std::string text = Sequence(lead, second, length, 0x80);
            const bool wellFormed =
                row != nullptr &&
                (row->length == 1 || (second >= row->lowSecond && second <= row->highSecond));
            const std::size_t expected = !wellFormed ? 0 : row->length;
            EXPECT_EQ(Utf8SequenceLength(text, 0), expected) << Hex(text);
        }
    }
}

TEST(Utf8, EveryByteAfterTheSecondIsAContinuationByte) {
    for (const Row& row : kWellFormed) {
        for (std::size_t at = 2; at < row.length; ++at) {
            for (unsigned byte = 0; byte <= 0xFF; ++byte) {
                std::string text = Sequence(row.firstLead, row.lowSecond, row.length, 0x80);
                text[at] = static_cast<char>(byte);
                const std::size_t expected = byte >= 0x80 && byte <= 0xBF ? row.length : 0;
                EXPECT_EQ(Utf8SequenceLength(text, 0), expected) << Hex(text);
            }
        }
    }
}

TEST(Utf8, EachRowCoversItsCodePointsAndASequenceCutShortIsNone) {
    for (const Row& row : kWellFormed) {
        const std::string lowest = Sequence(row.firstLead, row.lowSecond, row.length, 0x80);
        const std::string highest = Sequence(row.lastLead, row.highSecond, row.length, 0xBF);
        SCOPED_TRACE(Hex(lowest) + " to " + Hex(highest));
        if (row.length == 1) {
            EXPECT_EQ(Utf8CodePoint(lowest), row.firstCodePoint);
            EXPECT_EQ(Utf8CodePoint(highest), row.lastCodePoint);
            continue;
        }
        ASSERT_EQ(Utf8SequenceLength(lowest, 0), row.length);
        ASSERT_EQ(Utf8SequenceLength(highest, 0), row.length);
        EXPECT_EQ(Utf8CodePoint(lowest), row.firstCodePoint);
        EXPECT_EQ(Utf8CodePoint(highest), row.lastCodePoint);
        // Read from where it stands in a longer text, and cut short at its end.
        const std::string text = "a" + highest + "b";
        EXPECT_EQ(Utf8SequenceLength(text, 1), row.length);
        for (std::size_t cut = 1; cut < row.length; ++cut)
            EXPECT_EQ(Utf8SequenceLength(highest.substr(0, cut), 0), 0u) << cut << " bytes";
    }
}

// What the table leaves out after a lead byte of its own (overlong forms,
// surrogates, code points past U+10FFFF) and what follows a byte that leads
// nothing reach an error line as hexadecimal escapes, every byte of them;
// a sequence of the table's rows is never taken for such bytes.
TEST(Utf8, IllFormedSequencesAreShownInHexadecimalNeverRaw) {
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        const Row* row = RowOf(lead);
        const std::size_t length = row != nullptr ? row->length : 4;
        for (unsigned second = 0x80; second <= 0xBF; ++second) {
            const std::string text = Sequence(lead, second, length, 0x80);
            const bool wellFormed =
                row != nullptr && second >= row->lowSecond && second <= row->highSecond;
            const std::string line = EscapedForTerminal("x" + text + "y");
            if (wellFormed) { // shown as it is or escaped as a character, never as bytes
                EXPECT_EQ(line.find("\\x"), std::string::npos) << line;
            } else {
                EXPECT_EQ(line, "x" + Hex(text) + "y") << Hex(text);
            }
        }
    }
}

} // namespace
} // namespace vaskerel
