// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vaskerel {

// The four classes of the table's characters. Every character of the table
// is in exactly one: the 26 lower-case letters, the 26 upper-case ones, the
// 10 digits and the 30 distinct symbols.
enum class CharacterClass : std::uint8_t { Lower, Upper, Digits, Symbols };
inline constexpr int kClassCount = 4;

// The characters that look alike, which an exclusion of look-alikes leaves out.
inline constexpr const char* kSimilarCharacters = "0Oo1lI|";

// The class of a byte that the table holds, or false for any other byte.
[[nodiscard]] bool ClassOf(unsigned char character, CharacterClass& characterClass);

// What a site asks of a password: the classes chosen (none chosen means the
// whole table), the bytes left out (any byte; one the table does not hold is
// absent already), whether the look-alikes are left out, and whether every
// password must hold a character of every class chosen (of all four when
// none is chosen).
struct SiteRule {
    std::array<bool, kClassCount> classes{};
    std::string excluded;
    bool excludeSimilar = false;
    bool everyClass = false;
};

// The characters a rule draws from. With no class, no exclusion and no
// every-class, `wholeTable` is set: the draw is the windows', 92 numbers
// with "?" twice and number 86 giving "S" or "T" (BulkDraw, DrawNumber),
// and `characters` lists the table's 92 distinct characters. Otherwise every
// character of `characters` (distinct, in table order) is equally likely,
// and under every-class each class whose bit is set in `required` (bit 1 << c
// for class c) must appear in a password. `classSizes` counts the characters
// of each class in `characters`.
struct RuleAlphabet {
    bool wholeTable = true;
    std::string characters;
    unsigned required = 0;
    std::array<int, kClassCount> classSizes{};
};

// Why a rule and a length give no password.
enum class RuleRefusal : std::uint8_t {
    None,
    EmptyAlphabet,  // the exclusions leave no character
    EmptyClass,     // under every-class, the exclusions empty a class
    TooShort,       // under every-class, fewer characters than classes
    BitsOutOfReach, // no length up to the longest reaches the bits asked
};

// A rule resolved: the alphabet and the length, or the refusal and its
// one-line message (no program name, no newline) for standard error.
struct RuleResolution {
    RuleRefusal refusal = RuleRefusal::None;
    std::string message;
    RuleAlphabet alphabet;
    int length = 0;
    bool Refused() const { return refusal != RuleRefusal::None; }
};

// The alphabet of a rule, with no length: refused when the exclusions leave
// no character, or, under every-class, leave a required class empty. What
// `secure` adds is drawn from this.
[[nodiscard]] RuleResolution ResolveAlphabet(const SiteRule& rule);

// The alphabet and a length (1 to kMaxGenerationSteps, which the caller has
// checked): refused as ResolveAlphabet is, and under every-class when the
// length is below the number of classes required.
[[nodiscard]] RuleResolution ResolveRule(const SiteRule& rule, int length);

// The alphabet and the shortest length whose password entropy reaches
// `bits` (see ShortestLengthFor): refused as ResolveAlphabet is, or when no
// length up to kMaxGenerationSteps reaches it.
[[nodiscard]] RuleResolution ResolveRuleForBits(const SiteRule& rule, double bits);

// The Shannon entropy in bits of one character drawn from the alphabet:
// log2 of the number of characters when uniform; for the whole table, that
// of the windows' draw, from the exact widths of its 92 steps (about 6.5127).
double CharacterEntropyBits(const RuleAlphabet& alphabet);

// The Shannon entropy in bits of one password of `length` characters (0 up
// to kMaxGenerationSteps): length x CharacterEntropyBits, and under
// every-class log2 of the number of passwords that hold every required
// class, counted by inclusion and exclusion.
double PasswordEntropyBits(const RuleAlphabet& alphabet, int length);

// The shortest length from 1 (and from the number of required classes under
// every-class) to kMaxGenerationSteps whose PasswordEntropyBits reaches
// `bits` (within 1e-9 bits, for rounding), or 0 when none does.
int ShortestLengthFor(const RuleAlphabet& alphabet, double bits);

// The bits that `added` drawn characters bring to a secured password:
// added x CharacterEntropyBits.
double AddedEntropyBits(const RuleAlphabet& alphabet, int added);

} // namespace vaskerel
