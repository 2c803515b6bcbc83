// SPDX-License-Identifier: MIT

#include "core/generator/bulkdraw.h"

#include "core/generator/charactertable.h"
#include "platform/wipe.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vaskerel {

namespace {

constexpr unsigned kTopBits = 10;
constexpr unsigned kLowBits = 14;
constexpr std::size_t kBlocks = std::size_t{1} << kTopBits;
constexpr std::uint32_t kLowMask = (1u << kLowBits) - 1u;
// No value of a block starts a new number: a cut that no low part reaches.
constexpr std::uint16_t kNoCut = 1u << kLowBits;

static_assert(kStepStarts.front() == 0 && kStepStarts.back() == (1u << (kTopBits + kLowBits)));

constexpr bool StepsAreWiderThanBlocks() {
    for (std::size_t n = 1; n < kStepStarts.size(); ++n) {
        if (kStepStarts[n] - kStepStarts[n - 1] <= (1u << kLowBits))
            return false;
    }
    return true;
}
// So a block of 2^14 values holds at most one start of a new number.
static_assert(StepsAreWiderThanBlocks());

constexpr std::uint8_t NumberOfValue(std::uint32_t value) {
    std::uint8_t number = 1;
    while (kStepStarts[number] <= value)
        ++number;
    return number;
}

constexpr std::size_t EntriesOf(int number) {
    std::size_t entries = 0;
    for (const CharacterEntry& entry : CharacterTable)
        entries += entry.number == number ? 1 : 0;
    return entries;
}

// What the top 10 bits tell: the number at the start of their block of
// 2^14 values, where in the block the next number starts (kNoCut if none),
// and the number itself when no more bits are needed to give a character:
// 0 when the block holds a cut or its number has two entries.
struct BlockTables {
    std::array<std::uint8_t, kBlocks> first{};
    std::array<std::uint16_t, kBlocks> cut{};
    std::array<std::uint8_t, kBlocks> settled{};
};

constexpr BlockTables kBlockTables = [] {
    BlockTables tables;
    for (std::uint32_t top = 0; top < kBlocks; ++top) {
        const std::uint32_t start = top << kLowBits;
        const std::uint8_t first = NumberOfValue(start);
        const std::uint32_t next = kStepStarts[first];
        const bool cut = next < start + (1u << kLowBits);
        tables.first[top] = first;
        tables.cut[top] = cut ? static_cast<std::uint16_t>(next - start) : kNoCut;
        tables.settled[top] = !cut && EntriesOf(first) == 1 ? first : 0;
    }
    return tables;
}();

// The character of each number's entries, at 2 x number + entry: a number
// with one entry has it twice.
constexpr std::array<char, 2 * (kHighestNumber + 1)> kCharacterOf = [] {
    std::array<char, 2 * (kHighestNumber + 1)> characters{};
    for (int number = kLowestNumber; number <= kHighestNumber; ++number) {
        std::size_t entry = 0;
        for (const CharacterEntry& e : CharacterTable) {
            if (e.number == number && entry < 2)
                characters[static_cast<std::size_t>(2 * number) + entry++] = e.character;
        }
        if (entry == 1)
            characters[static_cast<std::size_t>(2 * number) + 1] =
                characters[static_cast<std::size_t>(2 * number)];
    }
    return characters;
}();

constexpr std::array<bool, kHighestNumber + 1> kHasTwoEntries = [] {
    std::array<bool, kHighestNumber + 1> two{};
    for (int number = kLowestNumber; number <= kHighestNumber; ++number)
        two[static_cast<std::size_t>(number)] = EntriesOf(number) == 2;
    return two;
}();

// A block's character when its top 10 bits are all it needs, else 0.
constexpr std::array<char, kBlocks> kSettledCharacter = [] {
    std::array<char, kBlocks> characters{};
    for (std::size_t top = 0; top < kBlocks; ++top)
        characters[top] = kCharacterOf[2 * std::size_t{kBlockTables.settled[top]}];
    return characters;
}();

// A draw whose top 10 bits are not enough: its block holds a cut, or its
// number has two entries.
StreamDraw DrawFurther(std::size_t top, std::uint64_t further) {
    StreamDraw result;
    const std::uint16_t cut = kBlockTables.cut[top];
    int number = kBlockTables.first[top];
    if (cut != kNoCut) {
        number += (further & kLowMask) >= cut ? 1 : 0;
        result.bits = kLowBits;
    }
    if (kHasTwoEntries[static_cast<std::size_t>(number)]) {
        result.draw.entry = static_cast<int>((further >> result.bits) & 1u);
        ++result.bits;
    }
    result.draw.number = number;
    return result;
}

// The 64 bits that start at byte `bytes`, its first bit as bit 0.
inline std::uint64_t LoadLittleEndian(const unsigned char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return word;
}

// The bits of `bytes` from bit `bit` on, that bit as bit 0.
inline std::uint64_t BitsFrom(const unsigned char* bytes, std::size_t bit) {
    return LoadLittleEndian(bytes + bit / 8) >> (bit % 8);
}

} // namespace

StreamDraw DrawFromParts(std::uint32_t top, std::uint64_t further) {
    const auto block = static_cast<std::size_t>(top & (kBlocks - 1));
    const int settled = kBlockTables.settled[block];
    if (settled == 0)
        return DrawFurther(block, further);
    StreamDraw result;
    result.draw.number = settled;
    return result;
}

BulkDraw::BulkDraw(RandomSource source) : m_source(std::move(source)) {}

BulkDraw::~BulkDraw() {
    WipeBytes(m_bytes.data(), m_bytes.size());
}

void BulkDraw::Refill() {
    m_source(m_bytes.data(), kBlockBytes);
    m_topBit = 0;
    m_furtherBit = 0;
}

void BulkDraw::Fill(char* out, std::size_t count) {
    constexpr std::size_t kTopEnd = kTopBytes * 8;
    constexpr std::size_t kFurtherEnd = (kBlockBytes - kTopBytes) * 8;
    constexpr std::size_t kMostFurtherBits = kLowBits + 1;
    const unsigned char* const tops = m_bytes.data();
    const unsigned char* const further = m_bytes.data() + kTopBytes;
    // Which draws of a round need further bits.
    std::array<std::uint16_t, kRound> open;
    while (count > 0) {
        // What is left of a part too small for one more draw is never read.
        if (kTopEnd - m_topBit < kTopBits || kFurtherEnd - m_furtherBit < kMostFurtherBits)
            Refill();
        // As many draws as cannot run out of bits, whatever bits they meet.
        const std::size_t draws = std::min({count, kRound, (kTopEnd - m_topBit) / kTopBits,
                                            (kFurtherEnd - m_furtherBit) / kMostFurtherBits});
        // The bit positions are copied: `out` may alias any member.
        const std::size_t topBit = m_topBit;
        std::size_t furtherBit = m_furtherBit;
        // First the top 10 bits of every draw, most of which settle it...
        std::size_t opened = 0;
        for (std::size_t i = 0; i < draws; ++i) {
            const auto top =
                static_cast<std::size_t>(BitsFrom(tops, topBit + i * kTopBits) & (kBlocks - 1));
            const char settled = kSettledCharacter[top];
            out[i] = settled;
            open[opened] = static_cast<std::uint16_t>(i);
            opened += settled == 0 ? 1 : 0;
        }
        // ...then the rest, in order, each from the further bits.
        for (std::size_t j = 0; j < opened; ++j) {
            const std::size_t i = open[j];
            const auto top =
                static_cast<std::size_t>(BitsFrom(tops, topBit + i * kTopBits) & (kBlocks - 1));
            const StreamDraw d = DrawFurther(top, BitsFrom(further, furtherBit));
            out[i] = kCharacterOf[static_cast<std::size_t>(2 * d.draw.number + d.draw.entry)];
            furtherBit += d.bits;
        }
        WipeBytes(open.data(), opened * sizeof open[0]);
        m_topBit = topBit + draws * kTopBits;
        m_furtherBit = furtherBit;
        out += draws;
        count -= draws;
    }
}

} // namespace vaskerel
