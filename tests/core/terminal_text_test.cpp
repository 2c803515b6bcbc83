// SPDX-License-Identifier: MIT

#include "seams/terminaltext.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace vaskerel {
namespace {

TEST(EscapedForTerminal, ControlsAndBrokenBytesAreEscapedPrintableTextIsNot) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // printable, ASCII or not, as typed
        {"--lenght", "--lenght"},
        {"na\xc3\xafve \xe2\x82\xac \xf0\x9f\x94\x91 \\n 'x'",
         "na\xc3\xafve \xe2\x82\xac \xf0\x9f\x94\x91 \\n 'x'"},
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
        {"\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"}, // U+00A0 and U+00A9 are printable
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
