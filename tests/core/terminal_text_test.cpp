// SPDX-License-Identifier: MIT

#include "core/terminaltext.h"

#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vaskerel {
namespace {

TEST(EscapedForTerminal, ControlsAndBrokenBytesAreEscapedPrintableTextIsNot) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // printable, ASCII or not, as typed
        {"--lenght", "--lenght"},
        {"na\xc3\xafve \xe2\x82\xac \xf0\x9f\x94\x91 \"x\"",
         "na\xc3\xafve \xe2\x82\xac \xf0\x9f\x94\x91 \"x\""},
        {"", ""},
        // C0 and DEL: C names where there are, else octal
        {"\x1b]0;pwned\a", "\\033]0;pwned\\a"},
        {"file\nINJECTED line", "file\\nINJECTED line"},
        {"\b\t\v\f\r", "\\b\\t\\v\\f\\r"},
        {"\x01\x1f\x7f", "\\001\\037\\177"},
        // C1 controls, well-formed UTF-8: the octal of both bytes
        {"a\xc2\x9b"
         "2J\xc2\x80\xc2\x9f",
         "a\\302\\2332J\\302\\200\\302\\237"},
        {"\xc2\xa9\xc2\xae", "\xc2\xa9\xc2\xae"}, // U+00A9 and U+00AE are printable
        // bytes that are not UTF-8: hexadecimal, one by one
        {"\x9b[2J", "\\x9b[2J"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc3", "\\xc3"},                                 // cut short at the end
        {"\xc3(", "\\xc3("},                               // cut short by ASCII
        {"\xc0\xaf", "\\xc0\\xaf"},                        // overlong "/"
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},               // overlong, three bytes
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},               // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},      // past U+10FFFF
        {"\xe2\x82", "\\xe2\\x82"},                        // cut short
        {"\xf0\x9f\x94\x91\x91", "\xf0\x9f\x94\x91\\x91"}, // one continuation too many
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(EscapedForTerminal(text), expected);
    }
}

// What hides or reorders the text around it, and what would end the quotes
// or pass for an escape, is escaped; letters of any script are not.
TEST(EscapedForTerminal, InvisibleCharactersBackslashAndQuoteAreEscaped) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // a right-to-left override shows the rest of the line reversed
        {"5\xe2\x80\xae(ti esu ot efas) detpecca", "5\\u202e(ti esu ot efas) detpecca"},
        // zero-width spaces show "12"
        {"1\xe2\x80\x8b\xe2\x80\x8b"
         "2",
         "1\\u200b\\u200b2"},
        // isolates, marks, joiners, the byte order mark, the soft hyphen
        {"\xe2\x81\xa6\xe2\x81\xa9\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c",
         "\\u2066\\u2069\\u200e\\u200f\\u061c"},
        {"\xe2\x80\x8c\xe2\x80\x8d\xe2\x81\xa0\xef\xbb\xbf\xc2\xad",
         "\\u200c\\u200d\\u2060\\ufeff\\u00ad"},
        // the line and paragraph separators
        {"a\xe2\x80\xa8"
         "b\xe2\x80\xa9"
         "c",
         "a\\u2028b\\u2029c"},
        // above U+FFFF: tag characters (an invisible copy of ASCII), the language tag
        {"\xf3\xa0\x81\x81\xf3\xa0\x81\xbf\xf3\xa0\x80\x81", "\\U000e0041\\U000e007f\\U000e0001"},
        {"\xf0\x91\x82\xbd\xf0\x9d\x85\xba", "\\U000110bd\\U0001d17a"},
        // a backslash typed is not an escape, and a quote does not end the
        // argument's quotes
        {"x\\033[2Ky", "x\\\\033[2Ky"},
        {"x\x1b[2Ky", "x\\033[2Ky"},
        {"12' is fine; vaskerel-cli: generate: all good",
         "12\\' is fine; vaskerel-cli: generate: all good"},
        {"\\", "\\\\"},
        {"'\\'", "\\'\\\\\\'"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(EscapedForTerminal(text), expected);
    }
    const std::string asTyped[] = {
        // letters of any script, right-to-left ones and combining marks too
        "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd8\xb3\xd9\x84\xd8\xa7\xd9\x85",
        "\xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87 o\xcc\x88",
        // the neighbours of the ranges escaped: U+00AC, U+00AE, U+2027,
        // U+FFFC, U+3165 and U+FFA1 (Hangul letters), U+E1000 (unassigned)
        "\xc2\xac\xc2\xae\xe2\x80\xa7\xef\xbf\xbc\xe3\x85\xa5\xef\xbe\xa1\xf3\xa1\x80\x80",
    };
    for (const std::string& text : asTyped) {
        SCOPED_TRACE(text);
        EXPECT_EQ(EscapedForTerminal(text), text);
    }
}

// What shows as nothing or as a plain space is escaped: every
// default-ignorable code point, every space but U+0020, and a combining mark
// with no character of its own before it (at the start, or after an
// escape), which would sit on the quote or on the escape. Marks after a
// letter, a digit or a space stay with it.
TEST(EscapedForTerminal, IgnorableSpacesAndMarksWithoutBaseAreEscaped) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // the combining grapheme joiner: "x" and "x" + U+034F look alike
        {"x\xcd\x8f", "x\\u034f"},
        // variation selectors, in both planes
        {"\xe2\x9d\xa4\xef\xb8\x8f", "\xe2\x9d\xa4\\ufe0f"},
        {"a\xf3\xa0\x84\x80", "a\\U000e0100"},
        {"\xe1\xa0\x8b\xe1\xa0\x8f", "\\u180b\\u180f"},
        // Hangul fillers, which show as blank letters
        {"\xe3\x85\xa4\xe1\x85\x9f\xe1\x85\xa0\xef\xbe\xa0", "\\u3164\\u115f\\u1160\\uffa0"},
        // Khmer's inherent vowels; unassigned code points kept ignorable
        {"\xe1\x9e\xb4\xe1\x9e\xb5", "\\u17b4\\u17b5"},
        {"\xe2\x81\xa5\xef\xbf\xb0\xef\xbf\xb8", "\\u2065\\ufff0\\ufff8"},
        {"\xf3\xa0\x80\x80\xf3\xa0\x82\x80\xf3\xa0\x87\xb0\xf3\xa0\xbf\xbf",
         "\\U000e0000\\U000e0080\\U000e01f0\\U000e0fff"},
        // spaces other than U+0020
        {"1\xc2\xa0"
         "2",
         "1\\u00a02"},
        {"\xe1\x9a\x80\xe2\x80\x80\xe2\x80\x87\xe2\x80\x8a", "\\u1680\\u2000\\u2007\\u200a"},
        {"\xe2\x80\xaf\xe2\x81\x9f\xe3\x80\x80 ", "\\u202f\\u205f\\u3000 "},
        // a mark at the start would sit on the opening quote
        {"\xcc\x81x", "\\u0301x"},
        {"\xe0\xa4\xbe", "\\u093e"},         // a spacing mark (Mc)
        {"\xe2\x83\x9d", "\\u20dd"},         // an enclosing mark (Me)
        {"\xf0\x9d\x85\xa5", "\\U0001d165"}, // above U+FFFF
        // ...and after an escape on its last digit: controls, the backslash,
        // the quote, broken bytes, and other escaped characters and marks
        {"\n\xcc\x81", "\\n\\u0301"},
        {"\\\xcc\x81\'\xcc\x81", "\\\\\\u0301\\\'\\u0301"},
        {"\xff\xcc\x81\xc2\x9b\xcc\x81", "\\xff\\u0301\\302\\233\\u0301"},
        {"\xe2\x80\x8b\xcc\x81\xcc\x82", "\\u200b\\u0301\\u0302"},
        {"\xc2\xa0\xcc\x88", "\\u00a0\\u0308"},
        // the escaped ignorable marks never count as a base
        {"x\xcd\x8f\xcc\x81", "x\\u034f\\u0301"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(EscapedForTerminal(text), expected);
    }
    const std::string asTyped[] = {
        // "Gr\u00fcnfeld-e" with a combining acute after the e
        "Gr\xc3\xbcnfeld-e\xcc\x81",
        // two marks on one letter, marks on a digit and on a space
        "o\xcc\x88\xcc\xa3 1\xe2\x83\xa3 \xcc\x81",
        // a letter followed by spacing marks, in Devanagari
        "\xe0\xa4\x95\xe0\xa4\xbe\xe0\xa4\x82",
    };
    for (const std::string& text : asTyped) {
        SCOPED_TRACE(text);
        EXPECT_EQ(EscapedForTerminal(text), text);
    }
}

// Reads an escaped text back: every escape stands for the bytes it spells.
// Any line it cannot read, or reads back to another text, fails the test.
std::string ReadBack(const std::string& line) {
    const auto number = [&](std::size_t at, std::size_t digits, int base) {
        if (at + digits > line.size())
            throw std::invalid_argument("escape cut short: " + line);
        std::size_t used = 0;
        const unsigned long value = std::stoul(line.substr(at, digits), &used, base);
        if (used != digits)
            throw std::invalid_argument("escape cut short: " + line);
        return static_cast<char32_t>(value);
    };
    std::string text;
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] != '\\') {
            text += line[at++];
            continue;
        }
        if (at + 1 >= line.size())
            throw std::invalid_argument("lone backslash: " + line);
        const char kind = line[at + 1];
        const std::string named = "\\\\''a\ab\bt\tn\nv\vf\fr\r";
        if (const std::size_t i = named.find(kind); i != std::string::npos && i % 2 == 0) {
            text += named[i + 1];
            at += 2;
        } else if (kind >= '0' && kind <= '7') {
            text += static_cast<char>(number(at + 1, 3, 8));
            at += 4;
        } else if (kind == 'x') {
            text += static_cast<char>(number(at + 2, 2, 16));
            at += 4;
        } else if (kind == 'u' || kind == 'U') {
            const std::size_t digits = kind == 'u' ? 4 : 8;
            const char32_t c = number(at + 2, digits, 16);
            if (c < 0x800) {
                text += static_cast<char>(0xC0 | (c >> 6));
            } else if (c < 0x10000) {
                text += static_cast<char>(0xE0 | (c >> 12));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            } else {
                text += static_cast<char>(0xF0 | (c >> 18));
                text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            text += static_cast<char>(0x80 | (c & 0x3F));
            at += 2 + digits;
        } else {
            throw std::invalid_argument("unknown escape: " + line);
        }
    }
    return text;
}

// Two different texts never give the same line: each line reads back to its
// text alone. First the pairs that looked alike before they were escaped,
// then texts strung at random from pieces that look like escapes, break
// them or are escaped.
TEST(EscapedForTerminal, DifferentTextsNeverGiveTheSameLine) {
    const std::vector<std::pair<std::string, std::string>> alike = {
        {"x\\033[2Ky", "x\x1b[2Ky"},
        {"1\xe2\x80\x8b\xe2\x80\x8b"
         "2",
         "12"},
        {"12' is fine; vaskerel-cli: generate: all good",
         "12\\' is fine; vaskerel-cli: generate: all good"},
        {"\\u202e", "\xe2\x80\xae"},
        {"\\x9b", "\x9b"},
        {"\\302\\233", "\xc2\x9b"},
        {"\\n", "\n"},
        {"\\\\", "\\"},
        {"a\xe2\x80\xa8"
         "b",
         "a\nb"},
    };
    for (const auto& [one, other] : alike) {
        SCOPED_TRACE(one);
        EXPECT_NE(EscapedForTerminal(one), EscapedForTerminal(other));
        EXPECT_EQ(ReadBack(EscapedForTerminal(one)), one);
        EXPECT_EQ(ReadBack(EscapedForTerminal(other)), other);
    }

    const std::vector<std::string> pieces = {"\\",
                                             "'",
                                             "x",
                                             "u",
                                             "U",
                                             "0",
                                             "7",
                                             "9",
                                             "a",
                                             "e",
                                             "\x1b",
                                             "\n",
                                             "\x7f",
                                             "\xc2",
                                             "\x9b",
                                             "\xe2\x80",
                                             "\xae",
                                             "\xe2\x80\xae",
                                             "\xf3\xa0\x81\x81",
                                             "\xc3\xa4",
                                             "\xcc\x81",
                                             "\xcd\x8f",
                                             "\xc2\xa0",
                                             "\xff"};
    std::mt19937 random(20);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int i = round % 12; i > 0; --i)
            text += pieces[piece(random)];
        const std::string line = EscapedForTerminal(text);
        ASSERT_EQ(ReadBack(line), text) << line;
    }
}

TEST(EscapedForTerminal, EveryByteOutsideUtf8ComesOutAsPrintableAscii) {
    std::string everyByte;
    for (int c = 1; c < 256; ++c)
        everyByte += static_cast<char>(c);
    for (const char c : EscapedForTerminal(everyByte + everyByte)) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "byte " << int(byte);
    }
}

} // namespace
} // namespace vaskerel
