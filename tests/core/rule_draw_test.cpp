// SPDX-License-Identifier: MIT

#include "core/generator/bulkdraw.h"
#include "core/generator/charactertable.h"
#include "core/generator/drawnumber.h"
#include "core/generator/ruledraw.h"
#include "core/generator/siterule.h"
#include "support/scripted_bytes.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vaskerel {
namespace {

using testing::ScriptedBytes;

RuleAlphabet AlphabetOf(const std::string& classes, bool everyClass = false,
                        bool excludeSimilar = false) {
    SiteRule rule;
    const std::string letters = "luds";
    for (const char letter : classes)
        rule.classes[letters.find(letter)] = true;
    rule.everyClass = everyClass;
    rule.excludeSimilar = excludeSimilar;
    const RuleResolution resolved = ResolveAlphabet(rule);
    EXPECT_FALSE(resolved.Refused()) << resolved.message;
    return resolved.alphabet;
}

// A source that hands out `bytes`, then zeros.
RandomSource Bytes(std::vector<unsigned char> bytes) {
    auto script = std::make_shared<std::vector<unsigned char>>(std::move(bytes));
    return [script](unsigned char* out, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            out[i] = i < script->size() ? (*script)[i] : 0;
        script->clear();
    };
}

// Values of `width` bits laid end to end, the first bit of each first.
std::vector<unsigned char> Packed(const std::vector<std::uint64_t>& values, unsigned width) {
    std::vector<unsigned char> bytes((values.size() * width + 7) / 8 + 1, 0);
    std::size_t bit = 0;
    for (const std::uint64_t value : values) {
        for (unsigned i = 0; i < width; ++i, ++bit) {
            if ((value >> i) & 1u)
                bytes[bit / 8] = static_cast<unsigned char>(bytes[bit / 8] | 1u << (bit % 8));
        }
    }
    return bytes;
}

// With no class and no exclusion the draw is BulkDraw's, byte for byte,
// however the characters are asked for.
TEST(RuleDraw, WholeTableIsBulkDrawItself) {
    const RuleAlphabet table = AlphabetOf("");
    ASSERT_TRUE(table.wholeTable);
    std::string expected(200000, '\0');
    BulkDraw(ScriptedBytes(7)).Fill(expected.data(), expected.size());
    std::string drawn(expected.size(), '\0');
    RuleDraw draw(table, ScriptedBytes(7));
    std::size_t done = 0;
    for (std::size_t piece = 1; done < drawn.size(); piece = piece * 3 + 1) {
        const std::size_t count = std::min(piece % 70000, drawn.size() - done);
        draw.FillPassword(drawn.data() + done, count);
        done += count;
    }
    EXPECT_EQ(drawn, expected);
}

// Every value of a group, for every alphabet size and every group up to
// 12 bits: the values that count give each of the m^k results equally
// often, floor(2^bits / m^k) times, and the refused ones are the rest.
TEST(RuleDraw, GroupsGiveEveryResultEquallyOften) {
    for (unsigned m = 2; m <= 92; ++m) {
        for (unsigned bits = 1; bits <= 12; ++bits) {
            std::uint64_t n = 1;
            for (unsigned k = 1; n * m <= (1u << bits); ++k) {
                n *= m;
                const GroupPlan plan{bits, k};
                std::vector<std::uint32_t> times(n, 0);
                std::uint64_t refused = 0;
                std::vector<unsigned char> digits(k);
                for (std::uint64_t value = 0; value < (1u << bits); ++value) {
                    if (!DecodeGroup(plan, m, value, digits.data())) {
                        ++refused;
                        continue;
                    }
                    std::uint64_t result = 0;
                    for (const unsigned char digit : digits) {
                        ASSERT_LT(digit, m);
                        result = result * m + digit;
                    }
                    ++times[result];
                }
                const std::uint64_t each = (1u << bits) / n;
                for (std::uint64_t result = 0; result < n; ++result)
                    ASSERT_EQ(times[result], each) << m << " " << bits << " " << k << " " << result;
                EXPECT_EQ(refused, (1u << bits) % n);
            }
        }
    }
    // The plans in use take little more than log2 m random bits a
    // character, refused groups counted.
    for (unsigned m = 2; m <= 92; ++m) {
        const GroupPlan plan = PlanGroups(m);
        ASSERT_GE(plan.characters, 1u);
        ASSERT_LE(plan.bits, 64u);
        long double n = 1;
        for (unsigned k = 0; k < plan.characters; ++k)
            n *= m;
        const long double values = std::ldexp(1.0L, static_cast<int>(plan.bits));
        ASSERT_LE(n, values);
        const long double counted = std::floor(values / n) * n / values;
        EXPECT_LT(plan.bits / (plan.characters * counted), std::log2(m) + 0.7L) << m;
    }
}

// Digits alone: groups of 63 bits give 18 digits each, the digits of
// floor(v x 10^18 / 2^63) in the table's order "1234567890". The values
// with v x 10^18 mod 2^63 below 2^63 mod 10^18 = 223372036854775808, such
// as 0 and 2^62, are skipped, where taking v mod 10^18 would favour the
// lowest results.
TEST(RuleDraw, ScriptedBytesGiveTheirDigitsAndSkipRefusedValues) {
    const RuleAlphabet digits = AlphabetOf("d");
    ASSERT_EQ(PlanGroups(10).bits, 63u);
    ASSERT_EQ(PlanGroups(10).characters, 18u);
    const std::uint64_t half = std::uint64_t{1} << 62;
    // 2^63 - 1: 10^18 - 1, eighteen 9s; 2^62 + 1: 5 x 10^17.
    const std::vector<std::uint64_t> values = {0, 2 * half - 1, half, half + 1};
    const std::string expected = std::string(18, '0') + "6" + std::string(17, '1');
    {
        RuleDraw draw(digits, Bytes(Packed(values, 63)));
        std::string drawn(expected.size(), '\0');
        draw.Fill(drawn.data(), drawn.size());
        EXPECT_EQ(drawn, expected);
    }
    {
        RuleDraw draw(digits, Bytes(Packed(values, 63)));
        std::string drawn(expected.size(), '\0');
        draw.Fill(drawn.data(), 2);      // 16 digits of the first group wait
        draw.Fill(drawn.data() + 2, 20); // ...and come first here
        draw.Fill(drawn.data() + 22, 14);
        EXPECT_EQ(drawn, expected);
    }
    // Letters and digits: 58 bits give 9 characters; all ones counts and
    // gives the last character nine times, all zeros is refused.
    const RuleAlphabet alphanumeric = AlphabetOf("lud");
    ASSERT_EQ(PlanGroups(62).bits, 58u);
    ASSERT_EQ(PlanGroups(62).characters, 9u);
    RuleDraw draw(alphanumeric, Bytes(Packed({0, (std::uint64_t{1} << 58) - 1}, 58)));
    std::string drawn(9, '\0');
    draw.Fill(drawn.data(), drawn.size());
    EXPECT_EQ(drawn, std::string(9, 'Z'));
}

// The characters do not depend on how they are asked for.
TEST(RuleDraw, CharactersDoNotDependOnHowFillIsSplit) {
    for (const RuleAlphabet& alphabet :
         {AlphabetOf("lud"), AlphabetOf("", false, true), AlphabetOf("ds"), AlphabetOf("u")}) {
        std::string whole(150000, '\0');
        RuleDraw(alphabet, ScriptedBytes(3)).Fill(whole.data(), whole.size());
        std::string pieces(whole.size(), '\0');
        RuleDraw draw(alphabet, ScriptedBytes(3));
        std::size_t done = 0;
        for (std::size_t piece = 1; done < pieces.size(); piece = piece % 997 + 5) {
            const std::size_t count = std::min(piece, pieces.size() - done);
            draw.Fill(pieces.data() + done, count);
            done += count;
        }
        EXPECT_EQ(pieces, whole) << alphabet.characters;
        for (const char character : whole)
            ASSERT_NE(alphabet.characters.find(character), std::string::npos);
    }
}

// Under every-class a password is the first run of whole passwords, drawn
// one after another, that holds every class: the others are refused, never
// mended.
TEST(RuleDraw, EveryClassRefusesWholePasswords) {
    const RuleAlphabet alphabet = AlphabetOf("", true);
    constexpr std::size_t kLength = 5;
    std::string stream(kLength * 4000, '\0');
    RuleDraw(alphabet, ScriptedBytes(11)).Fill(stream.data(), stream.size());
    RuleDraw draw(alphabet, ScriptedBytes(11));
    std::size_t at = 0;
    int refused = 0;
    for (int password = 0; password < 300; ++password) {
        std::string drawn(kLength, '\0');
        draw.FillPassword(drawn.data(), kLength);
        for (;;) {
            ASSERT_LT(at, stream.size());
            const std::string candidate = stream.substr(at, kLength);
            at += kLength;
            bool lower = false, upper = false, digit = false, symbol = false;
            for (const char c : candidate) {
                lower = lower || (c >= 'a' && c <= 'z');
                upper = upper || (c >= 'A' && c <= 'Z');
                digit = digit || (c >= '0' && c <= '9');
                symbol = symbol || !std::isalnum(static_cast<unsigned char>(c));
            }
            if (lower && upper && digit && symbol) {
                EXPECT_EQ(drawn, candidate);
                break;
            }
            ++refused;
        }
    }
    EXPECT_GT(refused, 300); // at 5 characters, most are refused
}

TEST(RuleDraw, OneCharacterNeedsNoRandomBits) {
    SiteRule rule;
    rule.classes[static_cast<std::size_t>(CharacterClass::Digits)] = true;
    rule.excluded = "123456890";
    std::size_t asked = 0;
    RuleDraw draw(ResolveAlphabet(rule).alphabet, ScriptedBytes(1, &asked));
    std::string drawn(20, '\0');
    draw.FillPassword(drawn.data(), drawn.size());
    EXPECT_EQ(drawn, std::string(20, '7'));
    EXPECT_EQ(asked, 0u);
}

// For `secure`: each draw is the table entry of the character drawn, which
// CharacterFor gives back ("S" and "T" are 86 with entries 0 and 1).
TEST(RuleDraw, SingleDrawsAreTheEntriesOfTheCharactersDrawn) {
    for (const CharacterEntry& entry : CharacterTable)
        EXPECT_EQ(CharacterFor(EntryOf(entry.character)), entry.character);
    EXPECT_EQ(EntryOf('S').number, 86);
    EXPECT_EQ(EntryOf('S').entry, 0);
    EXPECT_EQ(EntryOf('T').number, 86);
    EXPECT_EQ(EntryOf('T').entry, 1);

    const RuleAlphabet upper = AlphabetOf("u");
    std::string expected(500, '\0');
    RuleDraw(upper, ScriptedBytes(5)).Fill(expected.data(), expected.size());
    const DrawOperation draw = RuleDrawOperation(upper, ScriptedBytes(5));
    std::string drawn;
    for (std::size_t i = 0; i < expected.size(); ++i)
        drawn.push_back(CharacterFor(draw()));
    EXPECT_EQ(drawn, expected);
    EXPECT_NE(drawn.find('S'), std::string::npos);
    EXPECT_NE(drawn.find('T'), std::string::npos);

    // The whole table's draw is DrawNumber itself.
    const DrawOperation table = RuleDrawOperation(AlphabetOf(""), ScriptedBytes(5));
    const auto* function = table.target<DrawnNumber (*)()>();
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(*function, &DrawNumber);
}

} // namespace
} // namespace vaskerel
