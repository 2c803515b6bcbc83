// SPDX-License-Identifier: MIT

#include "core/generator/charactertable.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace vaskerel {
namespace {

// The whole table, number by number from 1 to 92; 86 has "S" then "T".
const std::string kExpected[93] = {
    "",  "~", "!", "@", "#", "$", "%", "^", "&", "*", "(",  ")", "_",  "-", "+", "=", "[", "]", "{",
    "}", ":", ";", "'", "<", ">", ",", ".", "?", "/", "?",  "|", "\\", "a", "b", "c", "d", "e", "f",
    "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q",  "r", "s",  "t", "u", "v", "w", "x", "y",
    "z", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",  "A", "B",  "C", "D", "E", "F", "G", "H",
    "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "ST", "U", "V",  "W", "X", "Y", "Z",
};

TEST(CharacterTable, EveryNumberGivesItsCharacters) {
    // kExpected is indexed by the number itself, its empty entry 0 being only a filler. Comparing
    // whole strings also fixes the order of the two characters of 86.
    for (int number = 1; number <= 92; ++number)
        EXPECT_EQ(std::string(CharactersFor(number)), kExpected[number]) << "number " << number;
}

TEST(CharacterTable, EntriesAscendAndCoverOneToNinetyTwo) {
    // 92 numbers take 93 entries because 86 has two. The assertion stops the test before front()
    // and back() could be called on an empty table.
    ASSERT_EQ(CharacterTable.size(), 93u);
    EXPECT_EQ(CharacterTable.front().number, 1);
    EXPECT_EQ(CharacterTable.back().number, 92);
    std::set<int> numbers;
    for (std::size_t k = 0; k < CharacterTable.size(); ++k) {
        numbers.insert(CharacterTable[k].number);
        if (k > 0) {
            // Equal neighbours are allowed for the two entries of 86. Ascending order from 1 to 92
            // together with 92 distinct numbers leaves no gap.
            EXPECT_LE(CharacterTable[k - 1].number, CharacterTable[k].number);
        }
    }
    EXPECT_EQ(numbers.size(), 92u);
}

TEST(CharacterTable, HoldsPrintableAsciiWithoutQuoteBacktickOrSpace) {
    std::set<char> punctuation;
    int questionMarks = 0;
    for (const CharacterEntry& entry : CharacterTable) {
        const char c = entry.character;
        EXPECT_GT(c, ' ');
        EXPECT_LT(c, 127);
        EXPECT_NE(c, '"');
        EXPECT_NE(c, '`');
        if (c == '?')
            ++questionMarks;
        // isalnum is undefined for a negative char, hence the cast. The set keeps "?" once: 93
        // entries less 62 letters and digits are 31 marks, 30 of them distinct.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            punctuation.insert(c);
    }
    EXPECT_EQ(questionMarks, 2);
    EXPECT_EQ(punctuation.size(), 30u); // 32 ASCII punctuation marks less " and `
}

TEST(CharacterTable, NumbersOutsideTheTableGiveNothing) {
    // The nearest numbers past either end, and a negative one, must come back empty rather than
    // index outside the table.
    EXPECT_TRUE(CharactersFor(0).empty());
    EXPECT_TRUE(CharactersFor(93).empty());
    EXPECT_TRUE(CharactersFor(-1).empty());
}

} // namespace
} // namespace vaskerel
