// SPDX-License-Identifier: MIT

#pragma once

#include "core/generator/bulkdraw.h"
#include "core/generator/drawnumber.h"
#include "core/generator/randomsource.h"
#include "core/generator/siterule.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vaskerel {

// How characters are drawn from an alphabet of m characters: a group of
// `bits` random bits (1 to 64) gives `characters` characters at once, the
// first base-m digits of the group's value v over 2^bits. The few values that
// would make some digits likelier than others are refused and the group
// skipped (see DecodeGroup), so every character is uniform and independent.
// For m = 1 no bit is needed: `bits` and `characters` are 0.
struct GroupPlan {
    unsigned bits = 0;
    unsigned characters = 0;
};

// The plan that draws fastest among groups of at most `mostBits` bits (1 to
// 64), for m from 1 to 256: the fewest random bits a character, refused
// groups counted, with each group weighed as 8 bits more for the time its
// reading and decoding take. The bits stay within 0.7 of log2 m.
GroupPlan PlanGroups(unsigned alphabetSize, unsigned mostBits = 64);

// One group: with N = m^characters and r = 2^bits mod N, the value v (below
// 2^bits) is refused when v x N mod 2^bits < r, which leaves exactly
// floor(2^bits / N) values for each of the N results (Lemire's method).
// Otherwise writes the plan's number of digits, each 0 to m - 1, to `digits`
// and returns true.
[[nodiscard]] bool DecodeGroup(const GroupPlan& plan, unsigned alphabetSize, std::uint64_t value,
                               unsigned char* digits);

// Draws the characters of a resolved rule, many at a time. The whole table
// is the windows' draw, BulkDraw itself, so its output is the same byte for
// byte. Any other alphabet is drawn uniformly in groups (PlanGroups): the
// random bytes come 64 KiB at a time, each group's bits read from the block
// in order, bit 0 of byte 0 first, and the characters follow one another the
// same way however they are split between calls. The random bytes and any
// characters drawn ahead are wiped when the draw goes; one draw is for one
// thread.
class RuleDraw {
public:
    explicit RuleDraw(const RuleAlphabet& alphabet, RandomSource source = FillRandom);
    ~RuleDraw();
    RuleDraw(const RuleDraw&) = delete;
    RuleDraw& operator=(const RuleDraw&) = delete;

    // `count` characters, one after another, with no regard to every-class.
    void Fill(char* out, std::size_t count);

    // One password of `length` characters. Under every-class, whole
    // passwords are drawn until one holds every required class, so the
    // password is uniform over those that do; otherwise it is Fill.
    void FillPassword(char* out, std::size_t length);

private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    // A group's bits are read 9 bytes at a time; this many lie past the block.
    static constexpr std::size_t kSlackBytes = 16;

    void Refill();

    std::unique_ptr<BulkDraw> m_table;
    RandomSource m_source;
    std::string m_characters;
    GroupPlan m_plan;
    std::uint64_t m_refusedBelow = 0; // r, shifted to the top of 64 bits
    std::unique_ptr<std::array<unsigned char, kBlockBytes + kSlackBytes>> m_bytes;
    std::size_t m_bit = kBlockBytes * 8; // the next bit to read; none at the start
    // The characters of a group that a call did not take, for the next.
    std::array<char, 64> m_ahead{};
    std::size_t m_aheadNext = 0;
    std::size_t m_aheadEnd = 0;
    std::array<std::uint8_t, 256> m_classBits{};
    unsigned m_required = 0;
};

// The number and entry of a character of the table: "?" is number 27, "S"
// and "T" are number 86 with entries 0 and 1; CharacterFor gives it back.
DrawnNumber EntryOf(char character);

// The one-character draw that `secure` pads with: for the whole table,
// DrawNumber itself, as the windows draw (and `source` is unused); for any
// other alphabet, the EntryOf a character drawn uniformly by a RuleDraw
// over `source`, which the operation keeps (and wipes when its last copy
// goes).
DrawOperation RuleDrawOperation(const RuleAlphabet& alphabet, RandomSource source = FillRandom);

} // namespace vaskerel
