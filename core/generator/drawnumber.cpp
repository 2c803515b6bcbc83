// SPDX-License-Identifier: MIT

#include "core/generator/drawnumber.h"

#include "core/generator/charactertable.h"
#include "platform/random.h"
#include "platform/threadslot.h"
#include "platform/wipe.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vaskerel {

namespace {

constexpr int kUnitBits = 24;
constexpr std::uint32_t kUnitMask = (1u << kUnitBits) - 1u;
constexpr float kUnitScale = 1.0f / static_cast<float>(1u << kUnitBits);
constexpr int kSingleDigits = std::numeric_limits<float>::digits;
constexpr float kSmallestScaled = 1.0f / 256.0f;
constexpr int kFractionBits = kSingleDigits - 1;
constexpr std::uint32_t kFractionMask = (1u << kFractionBits) - 1u;
constexpr int kExponentBias = 127;
static_assert(std::numeric_limits<float>::is_iec559 && kSingleDigits == 24,
              "the draw is defined by IEEE 754 single precision");

// Random bits fetched from the system in blocks: one FillRandom call per
// 1024 draws instead of one per draw. Every word is a secret (it decides a
// password character), so each is zeroed as it is handed out and whatever is
// left is wiped with WipeBytes (which the compiler may not drop) when
// the thread ends, or the process exits on the thread that calls exit(). The
// block is per thread, so draws on two threads never share or race on bits.
// A forked child would otherwise hand out the same bits as its parent; the
// fork handler empties the block in the child.
class RandomBlock final {
public:
    RandomBlock() = default;
    ~RandomBlock() { Wipe(); }
    RandomBlock(const RandomBlock&) = delete;
    RandomBlock& operator=(const RandomBlock&) = delete;

    std::uint32_t Next() {
        if (m_next == kWords) {
            FillRandom(reinterpret_cast<unsigned char*>(m_words.data()), sizeof m_words);
            m_next = 0;
        }
        const std::uint32_t bits = m_words[m_next];
        m_words[m_next] = 0;
        ++m_next;
        return bits;
    }

    // This thread's block, made at its first draw; the thread's end wipes
    // and frees it.
    static RandomBlock& OfThisThread() {
        auto* block = static_cast<RandomBlock*>(Slot().Get());
        if (block == nullptr) {
            block = new RandomBlock;
            Slot().Set(block);
        }
        return *block;
    }

    // Empties this thread's block, if it has one: in a forked child, and
    // at exit for the thread that exits (the system's thread-exit hook does
    // not run for it).
    static void WipeThisThreads() {
        if (auto* block = static_cast<RandomBlock*>(Slot().Get()))
            block->Wipe();
    }

private:
    static constexpr std::size_t kWords = 1024; // 4 KiB

    void Wipe() {
        WipeBytes(m_words.data(), sizeof m_words);
        m_next = kWords;
    }
    static ThreadSlot& Slot() {
        static ThreadSlot slot([](void* block) { delete static_cast<RandomBlock*>(block); });
        static const bool hooked = (ForgetInForkedChild(&RandomBlock::WipeThisThreads),
                                    std::atexit(&RandomBlock::WipeThisThreads), true);
        static_cast<void>(hooked);
        return slot;
    }

    std::array<std::uint32_t, kWords> m_words{};
    std::size_t m_next = kWords;
};

std::uint32_t RandomBits() {
    return RandomBlock::OfThisThread().Next();
}

// `value` rounded to the nearest number of at most 24 significant bits, a
// tie to the even neighbour: how a single-precision operation rounds its
// exact result.
std::uint64_t RoundToSingle(std::uint64_t value) {
    const int bits = value == 0 ? 0 : 64 - __builtin_clzll(value);
    if (bits <= kSingleDigits)
        return value;
    const int dropped = bits - kSingleDigits;
    const std::uint64_t rest = value & ((std::uint64_t{1} << dropped) - 1u);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    std::uint64_t kept = value >> dropped;
    if (rest > half || (rest == half && (kept & 1u) != 0))
        ++kept; // may carry into a 25th bit: a power of two, still exact
    return kept << dropped;
}

} // namespace

int NumberFromUnit(float r) {
    // Below 2^-8, 92 x r + 1 stays below 1.36, whatever the rounding.
    if (!(r >= kSmallestScaled))
        return 1;
    if (!(r < 1.0f))
        return kHighestNumber;
    // r = significand x 2^-shift exactly, the significand a whole number
    // below 2^24 and the shift from 24 to 31, both read from r's bits. In
    // units of 2^-shift the product, the one and the sum are whole numbers
    // below 2^33, so each single-precision step is one exact rounding in
    // integers. No floating-point arithmetic is left to the compiler or the
    // processor (one that fuses the multiply and the add, or keeps extra
    // precision, would give other numbers), so every architecture gives the
    // whole part of float(float(92 x r) + 1) as amd64 computes it.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &r, sizeof bits);
    const std::uint64_t significand = (bits & kFractionMask) | (kFractionMask + 1u);
    const int shift = kExponentBias + kSingleDigits - 1 - static_cast<int>(bits >> kFractionBits);
    const std::uint64_t scaled = RoundToSingle(std::uint64_t{kHighestNumber} * significand);
    const std::uint64_t shifted = RoundToSingle(scaled + (std::uint64_t{1} << shift));
    return static_cast<int>(shifted >> shift); // the whole part
}

DrawnNumber DrawFromBits(std::uint32_t bits) {
    DrawnNumber draw;
    // k x 2^-24 is exact in single precision and never reaches 1.
    draw.number = NumberFromUnit(static_cast<float>(bits & kUnitMask) * kUnitScale);
    const auto entries = CharactersFor(draw.number).size();
    draw.entry = entries > 1 ? static_cast<int>((bits >> kUnitBits) & 1u) : 0;
    return draw;
}

DrawnNumber DrawNumber() {
    return DrawFromBits(RandomBits());
}

char CharacterFor(const DrawnNumber& draw) {
    const auto characters = CharactersFor(draw.number);
    if (characters.empty())
        return '?'; // never reached: every draw lies in 1 to 92
    const auto index = static_cast<std::size_t>(draw.entry) % characters.size();
    return characters[index];
}

} // namespace vaskerel
