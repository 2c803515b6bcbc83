// SPDX-License-Identifier: MIT

#include "core/generator/siterule.h"

#include "core/generator/bulkdraw.h"
#include "core/generator/charactertable.h"
#include "core/generator/generationrun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace vaskerel {

namespace {

constexpr std::array<const char*, kClassCount> kClassNames = {
    "lower-case letters", "upper-case letters", "digits", "symbols"};

// Allowance for the rounding of the entropy when a length is sought.
constexpr long double kBitsTolerance = 1e-9L;

constexpr std::array<bool, 256> kInTable = [] {
    std::array<bool, 256> in{};
    for (const CharacterEntry& entry : CharacterTable)
        in[static_cast<unsigned char>(entry.character)] = true;
    return in;
}();

int RequiredCount(const RuleAlphabet& alphabet) {
    int count = 0;
    for (int c = 0; c < kClassCount; ++c)
        count += (alphabet.required >> c) & 1u;
    return count;
}

RuleResolution Refusal(RuleRefusal refusal, std::string message) {
    RuleResolution resolution;
    resolution.refusal = refusal;
    resolution.message = std::move(message);
    return resolution;
}

// The entropy of the table's draw of one character (DrawNumber): number n has the chance of
// its step's width over 2^24, a number with two entries gives each half of
// it, and "?" sums the chances of both its numbers.
long double TableCharacterEntropy() {
    std::array<long double, 256> chance{};
    for (int number = kLowestNumber; number <= kHighestNumber; ++number) {
        const auto width =
            static_cast<long double>(kStepStarts[static_cast<std::size_t>(number)] -
                                     kStepStarts[static_cast<std::size_t>(number - 1)]) /
            static_cast<long double>(1u << 24);
        const std::string_view characters = CharactersFor(number);
        for (const char character : characters)
            chance[static_cast<unsigned char>(character)] +=
                width / static_cast<long double>(characters.size());
    }
    long double entropy = 0;
    for (const long double p : chance) {
        if (p > 0)
            entropy -= p * std::log2(p);
    }
    return entropy;
}

long double CharacterEntropy(const RuleAlphabet& alphabet) {
    if (alphabet.wholeTable) {
        static const long double table = TableCharacterEntropy();
        return table;
    }
    return std::log2(static_cast<long double>(alphabet.characters.size()));
}

// The share of all m^length passwords that hold every required class, by
// inclusion and exclusion over the sets of required classes left out: the
// sum of (-1)^|T| ((m - size of T) / m)^length. Every term lies in [0, 1],
// so nothing overflows; once the length reaches the number of classes the
// share is at least k! s1 s2 ... sk / m^k (about 6e-4 at worst, for classes
// of 1, 1, 1 and 30 characters), far above the rounding of 16 terms, so its
// logarithm is good to far better than 0.05 bits.
long double EveryClassShare(const RuleAlphabet& alphabet, int length) {
    const auto m = static_cast<long double>(alphabet.characters.size());
    long double share = 0;
    for (unsigned subset = 0; subset < (1u << kClassCount); ++subset) {
        if ((subset & ~alphabet.required) != 0)
            continue;
        int left = 0;
        int sign = 1;
        for (int c = 0; c < kClassCount; ++c) {
            if ((subset >> c) & 1u) {
                left += alphabet.classSizes[static_cast<std::size_t>(c)];
                sign = -sign;
            }
        }
        share += sign * std::pow((m - left) / m, static_cast<long double>(length));
    }
    return share;
}

long double PasswordEntropy(const RuleAlphabet& alphabet, int length) {
    if (length <= 0)
        return 0;
    const long double perCharacter = CharacterEntropy(alphabet);
    if (alphabet.required == 0)
        return length * perCharacter;
    if (length < RequiredCount(alphabet))
        return 0; // no password holds them all
    return length * perCharacter + std::log2(EveryClassShare(alphabet, length));
}

} // namespace

bool ClassOf(unsigned char character, CharacterClass& characterClass) {
    if (character >= 'a' && character <= 'z')
        characterClass = CharacterClass::Lower;
    else if (character >= 'A' && character <= 'Z')
        characterClass = CharacterClass::Upper;
    else if (character >= '0' && character <= '9')
        characterClass = CharacterClass::Digits;
    else if (kInTable[character])
        characterClass = CharacterClass::Symbols; // what else the table holds
    else
        return false;
    return true;
}

RuleResolution ResolveAlphabet(const SiteRule& rule) {
    bool anyClass = false;
    for (const bool chosen : rule.classes)
        anyClass = anyClass || chosen;
    RuleResolution resolution;
    RuleAlphabet& alphabet = resolution.alphabet;
    alphabet.wholeTable =
        !anyClass && rule.excluded.empty() && !rule.excludeSimilar && !rule.everyClass;
    std::array<bool, 256> left{};
    for (const CharacterEntry& entry : CharacterTable)
        left[static_cast<unsigned char>(entry.character)] = true;
    for (const char excluded : rule.excluded)
        left[static_cast<unsigned char>(excluded)] = false;
    if (rule.excludeSimilar) {
        for (const char* similar = kSimilarCharacters; *similar != 0; ++similar)
            left[static_cast<unsigned char>(*similar)] = false;
    }
    for (const CharacterEntry& entry : CharacterTable) {
        const auto character = static_cast<unsigned char>(entry.character);
        CharacterClass characterClass{};
        if (!left[character] || !ClassOf(character, characterClass))
            continue;
        const auto c = static_cast<std::size_t>(characterClass);
        if (anyClass && !rule.classes[c])
            continue;
        left[character] = false; // "?" only once
        alphabet.characters.push_back(entry.character);
        ++alphabet.classSizes[c];
    }
    // 48 bytes, three whole pieces of 16: GCC builds a constant string from
    // such pieces, overlapping the last for other lengths, and the package's
    // check reads the pieces side by side ("characteter" for the message
    // as it was, which lintian takes for a misspelling).
    if (alphabet.characters.empty())
        return Refusal(RuleRefusal::EmptyAlphabet,
                       "the exclusions leave no character for a password");
    if (rule.everyClass) {
        for (int c = 0; c < kClassCount; ++c) {
            if (anyClass && !rule.classes[static_cast<std::size_t>(c)])
                continue;
            if (alphabet.classSizes[static_cast<std::size_t>(c)] == 0)
                return Refusal(RuleRefusal::EmptyClass,
                               std::string("--every-class: the exclusions leave no ") +
                                   kClassNames[static_cast<std::size_t>(c)]);
            alphabet.required |= 1u << c;
        }
    }
    return resolution;
}

RuleResolution ResolveRule(const SiteRule& rule, int length) {
    RuleResolution resolution = ResolveAlphabet(rule);
    if (resolution.Refused())
        return resolution;
    const int classes = RequiredCount(resolution.alphabet);
    if (length < classes)
        return Refusal(RuleRefusal::TooShort, "--every-class: a length of " +
                                                  std::to_string(length) + " cannot hold " +
                                                  std::to_string(classes) + " classes");
    resolution.length = length;
    return resolution;
}

RuleResolution ResolveRuleForBits(const SiteRule& rule, double bits) {
    RuleResolution resolution = ResolveAlphabet(rule);
    if (resolution.Refused())
        return resolution;
    const int length = ShortestLengthFor(resolution.alphabet, bits);
    if (length == 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.15g", bits);
        return Refusal(RuleRefusal::BitsOutOfReach, std::string("--bits: no length up to ") +
                                                        std::to_string(kMaxGenerationSteps) +
                                                        " reaches " + text + " bits");
    }
    resolution.length = length;
    return resolution;
}

double CharacterEntropyBits(const RuleAlphabet& alphabet) {
    return static_cast<double>(CharacterEntropy(alphabet));
}

double PasswordEntropyBits(const RuleAlphabet& alphabet, int length) {
    return static_cast<double>(PasswordEntropy(alphabet, length));
}

int ShortestLengthFor(const RuleAlphabet& alphabet, double bits) {
    // The entropy never falls as the length grows: a password that holds
    // every class still does with one more character.
    const long double wanted = static_cast<long double>(bits) - kBitsTolerance;
    int low = std::max(1, RequiredCount(alphabet));
    int high = kMaxGenerationSteps;
    if (!(PasswordEntropy(alphabet, high) >= wanted))
        return 0;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (PasswordEntropy(alphabet, middle) >= wanted)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

double AddedEntropyBits(const RuleAlphabet& alphabet, int added) {
    return static_cast<double>(added * CharacterEntropy(alphabet));
}

} // namespace vaskerel
