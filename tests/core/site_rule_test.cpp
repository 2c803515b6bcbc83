// SPDX-License-Identifier: MIT

#include "core/generator/charactertable.h"
#include "core/generator/generationrun.h"
#include "core/generator/siterule.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace vaskerel {
namespace {

// A rule from the letters of the classes chosen ("l", "u", "d", "s").
SiteRule Rule(const std::string& classes, const std::string& excluded = "",
              bool excludeSimilar = false, bool everyClass = false) {
    // The position of a letter in "luds" is its class index, so "ds" sets classes 2 and 3. An
    // empty `classes` leaves all four unset, which ResolveAlphabet takes as no restriction:
    // Rule("") gives all 92 characters.
    SiteRule rule;
    const std::string letters = "luds";
    for (const char letter : classes)
        rule.classes[letters.find(letter)] = true;
    rule.excluded = excluded;
    rule.excludeSimilar = excludeSimilar;
    rule.everyClass = everyClass;
    return rule;
}

// Every character of the table but those of `kept`, as an exclusion.
std::string AllBut(const std::string& kept) {
    // AllBut("") therefore excludes the whole table, which is how the tests reach an empty
    // alphabet.
    std::string excluded;
    for (const CharacterEntry& entry : CharacterTable) {
        if (kept.find(entry.character) == std::string::npos)
            excluded.push_back(entry.character);
    }
    return excluded;
}

// The order matters as well as the content, because the alphabet of the symbol class is compared
// with this text for equality.
const std::string kSymbols = "~!@#$%^&*()_-+=[]{}:;'<>,.?/|\\";
const std::string kAlphanumeric = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string OneDecimal(double bits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", bits);
    return text;
}

TEST(SiteRule, AlphabetsHoldTheDistinctCharactersLeft) {
    struct Case {
        const char* name;
        SiteRule rule;
        // True just for a rule that restricts nothing. Every-class over all 92 characters still
        // has it false, as do exclusions of any kind.
        bool wholeTable;
        std::size_t size;
        std::array<int, kClassCount> classSizes;
        // One bit per class that a password must hold, bit 0 for lower case up to bit 3 for
        // symbols. Digits and symbols give 4 + 8 = 12, all four give 15, and without every-class
        // the mask is 0.
        unsigned required;
    };
    // "\xc3\xa9" and the space are bytes the table does not hold.
    const Case cases[] = {
        {"nothing", Rule(""), true, 92, {26, 26, 10, 30}, 0},
        {"-l -u -d", Rule("lud"), false, 62, {26, 26, 10, 0}, 0},
        {"-s", Rule("s"), false, 30, {0, 0, 0, 30}, 0},
        {"-l -x abc", Rule("l", "abc"), false, 23, {23, 0, 0, 0}, 0},
        {"--exclude-similar", Rule("", "", true), false, 85, {24, 24, 8, 29}, 0},
        {"-x with bytes the table lacks", Rule("", "\\'\xc3\xa9 "), false, 90, {26, 26, 10, 28}, 0},
        {"--every-class", Rule("", "", false, true), false, 92, {26, 26, 10, 30}, 15},
        {"-d -s --every-class", Rule("ds", "", false, true), false, 40, {0, 0, 10, 30}, 12},
    };
    for (const Case& c : cases) {
        const RuleResolution resolved = ResolveAlphabet(c.rule);
        ASSERT_FALSE(resolved.Refused()) << c.name << ": " << resolved.message;
        const RuleAlphabet& alphabet = resolved.alphabet;
        EXPECT_EQ(alphabet.wholeTable, c.wholeTable) << c.name;
        EXPECT_EQ(alphabet.characters.size(), c.size) << c.name;
        // The set drops repeats, so equal sizes mean distinct characters. This matters for "?",
        // which two numbers of the table stand for but which an alphabet may hold once.
        EXPECT_EQ(std::set<char>(alphabet.characters.begin(), alphabet.characters.end()).size(),
                  c.size)
            << c.name << ": a character twice";
        EXPECT_EQ(alphabet.classSizes, c.classSizes) << c.name;
        EXPECT_EQ(alphabet.required, c.required) << c.name;
        for (const char excluded : c.rule.excluded)
            EXPECT_EQ(alphabet.characters.find(excluded), std::string::npos) << c.name;
        // Excluding the similar characters takes 2 lower-case letters, 2 upper-case letters, 2
        // digits and 1 symbol, which is how 92 becomes 85.
        if (c.rule.excludeSimilar) {
            for (const char similar : std::string(kSimilarCharacters))
                EXPECT_EQ(alphabet.characters.find(similar), std::string::npos) << c.name;
        }
    }
    // The classes hold the characters of their names.
    EXPECT_EQ(ResolveAlphabet(Rule("d")).alphabet.characters, "1234567890");
    EXPECT_EQ(ResolveAlphabet(Rule("u")).alphabet.characters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Equality fixes the order too; the digits, for instance, run from 1 to 9 with 0 at the end.
    EXPECT_EQ(ResolveAlphabet(Rule("s")).alphabet.characters, kSymbols);
}

TEST(SiteRule, RefusalsSayWhich) {
    struct Case {
        const char* name;
        RuleResolution resolution;
        RuleRefusal refusal;
        const char* message;
    };
    const Case cases[] = {
        {"-d -x 0-9", ResolveRule(Rule("d", "0123456789"), 8), RuleRefusal::EmptyAlphabet,
         "the exclusions leave no character for a password"},
        {"everything excluded", ResolveRule(Rule("", AllBut("")), 8), RuleRefusal::EmptyAlphabet,
         "the exclusions leave no character for a password"},
        {"-l -d --every-class -x 0-9", ResolveRule(Rule("ld", "0123456789", false, true), 8),
         RuleRefusal::EmptyClass, "--every-class: the exclusions leave no digits"},
        {"--every-class, no symbols left", ResolveRule(Rule("", AllBut("aZ5"), false, true), 8),
         RuleRefusal::EmptyClass, "--every-class: the exclusions leave no symbols"},
        {"--every-class -u similar", ResolveRule(Rule("lu", AllBut("aIO"), true, true), 8),
         RuleRefusal::EmptyClass, "--every-class: the exclusions leave no upper-case letters"},
        {"--every-class, 3 characters", ResolveRule(Rule("", "", false, true), 3),
         RuleRefusal::TooShort, "--every-class: a length of 3 cannot hold 4 classes"},
        {"-l -d --every-class, 1 character", ResolveRule(Rule("ld", "", false, true), 1),
         RuleRefusal::TooShort, "--every-class: a length of 1 cannot hold 2 classes"},
        {"--bits past 9999 digits", ResolveRuleForBits(Rule("d"), 40000),
         RuleRefusal::BitsOutOfReach, "--bits: no length up to 9999 reaches 40000 bits"},
        {"--bits from one character", ResolveRuleForBits(Rule("d", AllBut("7")), 0.5),
         RuleRefusal::BitsOutOfReach, "--bits: no length up to 9999 reaches 0.5 bits"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.resolution.refusal, c.refusal) << c.name;
        EXPECT_EQ(c.resolution.message, c.message) << c.name;
    }
    // Just enough is no refusal.
    EXPECT_FALSE(ResolveRule(Rule("", "", false, true), 4).Refused());
    // With one class chosen, a single character is enough to hold every class.
    EXPECT_FALSE(ResolveRule(Rule("l", "", false, true), 1).Refused());
    EXPECT_TRUE(ResolveRuleForBits(Rule("d"), 33216).Refused()); // 9999 digits: 33215.96
    // One digit is worth about 3.32 bits, so 9998 digits give some 33212.6 and the last permitted
    // length is really needed.
    EXPECT_EQ(ResolveRuleForBits(Rule("d"), 33215).length, 9999);
}

// The 1/92 is a net figure. Being twice as likely as the others, "?" costs 2/92 bits; S and T,
// half as likely, give back 1/92 between them. The alphanumeric alphabet has no such unevenness,
// so its characters are worth log2 62 each.
TEST(SiteRule, HandCheckedFigures) {
    const RuleAlphabet table = ResolveAlphabet(Rule("")).alphabet;
    const RuleAlphabet alphanumeric = ResolveAlphabet(Rule("lud")).alphabet;
    // "?" 2/92, "S" and "T" 1/184, the rest 1/92: log2 92 - 1/92 bits, up to
    // the widths of the steps, which differ from 2^24/92 by under one part
    // in 10^5.
    EXPECT_NEAR(CharacterEntropyBits(table), std::log2(92.0) - 1.0 / 92, 1e-6);
    EXPECT_EQ(OneDecimal(PasswordEntropyBits(table, 16)), "104.2");
    EXPECT_NEAR(PasswordEntropyBits(alphanumeric, 16), 95.27, 0.005);
    EXPECT_EQ(OneDecimal(PasswordEntropyBits(alphanumeric, 16)), "95.3");
    EXPECT_EQ(OneDecimal(AddedEntropyBits(table, 6)), "39.1"); // 6 x 6.5127
    EXPECT_NEAR(AddedEntropyBits(alphanumeric, 3), 3 * std::log2(62.0), 1e-9);
    EXPECT_DOUBLE_EQ(PasswordEntropyBits(ResolveAlphabet(Rule("d", AllBut("7"))).alphabet, 50),
                     0.0);
}

// A whole number as 32-bit limbs, the lowest first: just enough to count
// passwords exactly.
struct Big {
    // Empty means zero. CountEveryClass relies on this to recognise sets of classes that no
    // password has reached.
    std::vector<std::uint32_t> limbs;

    // this += other x factor
    void AddTimes(const Big& other, std::uint32_t factor) {
        if (limbs.size() < other.limbs.size())
            limbs.resize(other.limbs.size(), 0);
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            // The sum cannot overflow 64 bits: with every operand at 2^32 - 1, the product plus
            // limb plus carry comes to exactly 2^64 - 1.
            const std::uint64_t add = i < other.limbs.size() ? other.limbs[i] : 0;
            const std::uint64_t sum = limbs[i] + add * factor + carry;
            limbs[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        if (carry != 0)
            limbs.push_back(static_cast<std::uint32_t>(carry));
    }
    // At most the three highest non-zero-topped limbs enter the logarithm, and each limb left out
    // adds 32 bits. Of five limbs, the top three are combined and 2 x 32 = 64 is added. What is
    // dropped is below one part in 2^64. Zero gives minus infinity, which the caller tests for as
    // a negative value.
    long double Log2() const {
        std::size_t top = limbs.size();
        while (top > 0 && limbs[top - 1] == 0)
            --top;
        long double value = 0;
        for (std::size_t i = top; i > 0 && i + 3 > top; --i)
            value = value * 4294967296.0L + limbs[i - 1];
        const std::size_t below = top >= 3 ? top - 3 : 0;
        return std::log2(value) + 32.0L * below;
    }
};

// The number of passwords of `length` that hold every required class,
// counted position by position over the set of classes seen so far: no
// inclusion and exclusion, nothing rounded.
Big CountEveryClass(const RuleAlphabet& alphabet, int length) {
    // One count for each set of classes, with the set's bit mask as the index.
    std::vector<Big> seen(1u << kClassCount);
    // There is one password of length 0, and it holds no class.
    seen[0].limbs = {1};
    for (int position = 0; position < length; ++position) {
        std::vector<Big> next(seen.size());
        for (unsigned mask = 0; mask < seen.size(); ++mask) {
            // Skipping unreached sets keeps their successors empty, so a set that stays impossible
            // can be told from one with a count.
            if (seen[mask].limbs.empty())
                continue;
            for (int c = 0; c < kClassCount; ++c) {
                const auto size = static_cast<std::uint32_t>(alphabet.classSizes[c]);
                // A class without characters must not be added: zero times a count would still
                // resize the target and leave it non-empty.
                if (size != 0)
                    next[mask | 1u << c].AddTimes(seen[mask], size);
            }
        }
        seen = std::move(next);
    }
    // Each chosen class has its bit in `required`, so this entry counts the passwords holding all
    // of them. With class sizes 2, 0, 1 and 1 and length 3 it is 3! x 2 = 12.
    return seen[alphabet.required];
}

// Under every-class the entropy is log2 of the exact count, for short
// passwords, where inclusion and exclusion cancel most, and long ones, and
// for the classes that leave the fewest passwords (1, 1, 1 and 30
// characters).
TEST(SiteRule, EveryClassEntropyIsLog2OfTheExactCount) {
    const SiteRule rules[] = {
        Rule("", "", false, true),
        Rule("", AllBut("aZ7" + kSymbols), false, true) /* one lower, upper, digit; 30 symbols */,
        Rule("lud", "", true, true),
        Rule("ds", "", false, true),
        Rule("l", "", false, true),
    };
    for (const SiteRule& rule : rules) {
        const RuleAlphabet alphabet = ResolveAlphabet(rule).alphabet;
        // With a mask of 0 the count would be that of passwords holding no class at all, and the
        // comparison would mean nothing.
        ASSERT_NE(alphabet.required, 0u);
        for (const int length : {1, 2, 3, 4, 5, 7, 16, 64, 300, 1500}) {
            const Big count = CountEveryClass(alphabet, length);
            const double bits = PasswordEntropyBits(alphabet, length);
            // Four required classes do not fit in lengths 1 to 3, so the count stays empty there
            // and the entropy is expected to be 0 instead of the logarithm of zero.
            if (count.limbs.empty() || count.Log2() < 0) {
                EXPECT_EQ(bits, 0.0) << alphabet.characters << " length " << length;
                continue;
            }
            EXPECT_NEAR(bits, static_cast<double>(count.Log2()), 1e-6)
                << alphabet.characters << " length " << length;
        }
    }
    // Up to the longest length, where nearly every password holds them all.
    const RuleAlphabet all = ResolveAlphabet(Rule("", "", false, true)).alphabet;
    // The share of passwords missing a class is far too small to show here, so each character
    // counts for the full log2 92. The 1/92 of the unrestricted table is not deducted, since this
    // alphabet is drawn from evenly.
    const double longest = PasswordEntropyBits(all, kMaxGenerationSteps);
    EXPECT_NEAR(longest, static_cast<double>(kMaxGenerationSteps * std::log2(92.0L)), 1e-9);
}

// A small alphabet, every password listed: a, b (lower), 1 (digit), ! (symbol).
TEST(SiteRule, EveryClassEntropyMatchesPasswordsListed) {
    const RuleAlphabet alphabet =
        ResolveAlphabet(Rule("lds", AllBut("ab1!"), false, true)).alphabet;
    ASSERT_EQ(alphabet.characters.size(), 4u);
    for (int length = 1; length <= 8; ++length) {
        std::uint64_t total = 1;
        for (int i = 0; i < length; ++i)
            total *= 4;
        std::uint64_t holding = 0;
        // Each code is read as a password in base 4, lowest digit first. For length 3, code 27
        // gives the indices 3, 2 and 1. Running through all 4^length codes lists each password
        // once, 65536 of them at length 8.
        for (std::uint64_t code = 0; code < total; ++code) {
            bool lower = false, digit = false, symbol = false;
            std::uint64_t rest = code;
            for (int i = 0; i < length; ++i, rest /= 4) {
                const char character = alphabet.characters[rest % 4];
                lower = lower || character == 'a' || character == 'b';
                digit = digit || character == '1';
                symbol = symbol || character == '!';
            }
            holding += lower && digit && symbol ? 1 : 0;
        }
        // Lengths 1 and 2 cannot hold three classes and must give 0 bits. Length 3 has 12 such
        // passwords, or about 3.585 bits.
        const double expected = holding == 0 ? 0.0 : std::log2(static_cast<double>(holding));
        EXPECT_NEAR(PasswordEntropyBits(alphabet, length), expected, 1e-9) << length;
    }
}

// The shortest length is the first that reaches the bits: the one before
// it falls short.
TEST(SiteRule, ShortestLengthReachesTheBitsAndNoShorterDoes) {
    EXPECT_EQ(ResolveRuleForBits(Rule("lud"), 128).length, 22); // 21: 125.0
    EXPECT_EQ(ResolveRuleForBits(Rule(""), 128).length, 20);    // 19: 123.7
    EXPECT_EQ(ResolveRuleForBits(Rule("luds", AllBut("")), 1).refusal, RuleRefusal::EmptyAlphabet);
    // 64 characters, "_" and "-" the only symbols: 6 bits each, exactly.
    EXPECT_EQ(ResolveRuleForBits(Rule("luds", AllBut(kAlphanumeric + "_-")), 96).length, 16);
    // Under every-class, no shorter than the classes however few the bits.
    EXPECT_EQ(ResolveRuleForBits(Rule("", "", false, true), 1).length, 4);
    EXPECT_EQ(ResolveRuleForBits(Rule("", "", false, true), 0).length, 4);
    // Zero bits still ask for a password of one character, not an empty one.
    EXPECT_EQ(ResolveRuleForBits(Rule("d"), 0).length, 1);
    const SiteRule rules[] = {Rule(""), Rule("d"), Rule("", "", true), Rule("", "", false, true),
                              Rule("", AllBut("aZ7" + kSymbols), false, true)};
    for (const SiteRule& rule : rules) {
        const RuleAlphabet alphabet = ResolveAlphabet(rule).alphabet;
        // Even 20000 bits are within reach of the smallest alphabet here: ten digits need 6021
        // characters.
        for (const double bits : {1.0, 20.0, 40.5, 64.0, 100.0, 128.0, 256.0, 1000.0, 20000.0}) {
            const int length = ShortestLengthFor(alphabet, bits);
            ASSERT_GT(length, 0) << alphabet.characters << " " << bits;
            EXPECT_GE(PasswordEntropyBits(alphabet, length), bits - 1e-9);
            // Short results are left out because the length before them can be 0: one digit
            // already exceeds 1 bit, so that case gives length 1.
            if (length > 4) {
                EXPECT_LT(PasswordEntropyBits(alphabet, length - 1), bits)
                    << alphabet.characters << " " << bits;
            }
        }
    }
}

} // namespace
} // namespace vaskerel
