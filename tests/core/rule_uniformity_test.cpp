// SPDX-License-Identifier: MIT

// Millions of characters per rule, counted and held to their exact
// distribution by a chi-square test at p = 1e-6. The bytes are a fixed
// pseudo-random series, so a run's outcome is the same every time.

#include "core/generator/ruledraw.h"
#include "core/generator/siterule.h"
#include "support/chi_square.h"
#include "support/scripted_bytes.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vaskerel {
namespace {

using testing::ChiSquareTail;
using testing::ScriptedBytes;

constexpr double kSmallestTail = 1e-6;

RuleAlphabet AlphabetOf(const std::string& classes, bool excludeSimilar, bool everyClass) {
    SiteRule rule;
    const std::string letters = "luds";
    for (const char letter : classes)
        rule.classes[letters.find(letter)] = true;
    rule.excludeSimilar = excludeSimilar;
    rule.everyClass = everyClass;
    return ResolveAlphabet(rule).alphabet;
}

int ClassIndex(char character) {
    CharacterClass characterClass{};
    EXPECT_TRUE(ClassOf(static_cast<unsigned char>(character), characterClass));
    return static_cast<int>(characterClass);
}

// The chi-square of counts against expected counts, and its tail.
double Tail(const std::vector<double>& counts, const std::vector<double>& expected) {
    double chiSquare = 0;
    for (std::size_t i = 0; i < counts.size(); ++i)
        chiSquare += (counts[i] - expected[i]) * (counts[i] - expected[i]) / expected[i];
    return ChiSquareTail(chiSquare, static_cast<int>(counts.size()) - 1);
}

// The exact chance that a given position of an every-class password holds a
// given character of class j, by counting strings position by position over
// the set of classes seen: the password is that character and any L - 1
// characters that hold every required class but perhaps j; of all the
// passwords of length L that hold them all. The same for every position.
std::array<long double, kClassCount> EveryClassChances(const RuleAlphabet& alphabet, int length) {
    auto countsBySeen = [&alphabet](int n) {
        std::array<long double, 1u << kClassCount> seen{};
        seen[0] = 1;
        for (int position = 0; position < n; ++position) {
            std::array<long double, 1u << kClassCount> next{};
            for (unsigned mask = 0; mask < seen.size(); ++mask) {
                for (int c = 0; c < kClassCount; ++c)
                    next[mask | 1u << c] += seen[mask] * alphabet.classSizes[c];
            }
            seen = next;
        }
        return seen;
    };
    const auto shorter = countsBySeen(length - 1);
    const auto full = countsBySeen(length);
    std::array<long double, kClassCount> chances{};
    for (int j = 0; j < kClassCount; ++j) {
        const unsigned needed = alphabet.required & ~(1u << j);
        long double completing = 0;
        for (unsigned mask = 0; mask < shorter.size(); ++mask)
            completing += (mask & needed) == needed ? shorter[mask] : 0;
        chances[static_cast<std::size_t>(j)] = completing / full[alphabet.required];
    }
    return chances;
}

TEST(RuleUniformity, UniformRulesDrawEveryCharacterEquallyOften) {
    struct Case {
        const char* name;
        RuleAlphabet alphabet;
    };
    const Case cases[] = {
        {"-l -u -d", AlphabetOf("lud", false, false)},
        {"--exclude-similar", AlphabetOf("", true, false)},
        {"-l -u -d --exclude-similar", AlphabetOf("lud", true, false)},
        {"-d", AlphabetOf("d", false, false)},
        {"-s", AlphabetOf("s", false, false)},
        {"-d -s (groups of 64 bits)", AlphabetOf("ds", false, false)},
    };
    constexpr std::size_t kCharacters = 4'000'000;
    std::uint32_t seed = 100;
    for (const Case& c : cases) {
        std::string drawn(kCharacters, '\0');
        RuleDraw(c.alphabet, ScriptedBytes(++seed)).Fill(drawn.data(), drawn.size());
        std::vector<double> counts(c.alphabet.characters.size(), 0);
        for (const char character : drawn) {
            const std::size_t at = c.alphabet.characters.find(character);
            ASSERT_NE(at, std::string::npos) << c.name;
            ++counts[at];
        }
        const std::vector<double> expected(counts.size(),
                                           static_cast<double>(kCharacters) / counts.size());
        EXPECT_GT(Tail(counts, expected), kSmallestTail) << c.name;
    }
}

// Every-class passwords, uniform over the passwords that hold every class:
// at each position, each character has its exact chance, more for the
// smaller classes and the same at every position, so that mending a
// password at chosen positions fails.
TEST(RuleUniformity, EveryClassPositionsFollowTheExactMarginal) {
    struct Case {
        const char* name;
        RuleAlphabet alphabet;
        int length;
        std::size_t passwords;
    };
    const Case cases[] = {
        {"--every-class 4", AlphabetOf("", false, true), 4, 600'000},
        {"--every-class 16", AlphabetOf("", false, true), 16, 250'000},
        {"-l -d --exclude-similar --every-class 6", AlphabetOf("ld", true, true), 6, 400'000},
    };
    std::uint32_t seed = 200;
    for (const Case& c : cases) {
        const auto chances = EveryClassChances(c.alphabet, c.length);
        long double total = 0;
        for (int j = 0; j < kClassCount; ++j)
            total += chances[static_cast<std::size_t>(j)] * c.alphabet.classSizes[j];
        ASSERT_NEAR(static_cast<double>(total), 1.0, 1e-12) << c.name;

        const std::size_t m = c.alphabet.characters.size();
        RuleDraw draw(c.alphabet, ScriptedBytes(++seed));
        std::string password(static_cast<std::size_t>(c.length), '\0');
        // By position and character, and by position and class.
        std::vector<std::vector<double>> byCharacter(password.size(), std::vector<double>(m, 0));
        std::vector<std::vector<double>> byClass(password.size(),
                                                 std::vector<double>(kClassCount, 0));
        for (std::size_t n = 0; n < c.passwords; ++n) {
            draw.FillPassword(password.data(), password.size());
            for (std::size_t i = 0; i < password.size(); ++i) {
                ++byCharacter[i][c.alphabet.characters.find(password[i])];
                ++byClass[i][static_cast<std::size_t>(ClassIndex(password[i]))];
            }
        }
        std::vector<double> expectedCharacter(m);
        for (std::size_t k = 0; k < m; ++k)
            expectedCharacter[k] = static_cast<double>(
                chances[static_cast<std::size_t>(ClassIndex(c.alphabet.characters[k]))] *
                c.passwords);
        std::vector<double> pooled(m, 0);
        for (std::size_t i = 0; i < password.size(); ++i) {
            std::vector<double> counts;
            std::vector<double> expected;
            for (int j = 0; j < kClassCount; ++j) {
                if (c.alphabet.classSizes[j] == 0)
                    continue;
                counts.push_back(byClass[i][static_cast<std::size_t>(j)]);
                expected.push_back(static_cast<double>(chances[static_cast<std::size_t>(j)] *
                                                       c.alphabet.classSizes[j] * c.passwords));
            }
            EXPECT_GT(Tail(counts, expected), kSmallestTail)
                << c.name << ": the classes at position " << i;
            EXPECT_GT(Tail(byCharacter[i], expectedCharacter), kSmallestTail)
                << c.name << ": the characters at position " << i;
            for (std::size_t k = 0; k < m; ++k)
                pooled[k] += byCharacter[i][k];
        }
        for (double& e : expectedCharacter)
            e *= static_cast<double>(password.size());
        EXPECT_GT(Tail(pooled, expectedCharacter), kSmallestTail) << c.name << ": all positions";
    }
}

} // namespace
} // namespace vaskerel
