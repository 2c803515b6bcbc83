// SPDX-License-Identifier: MIT

#include "generator/drawnumber.h"

#include "generator/charactertable.h"
#include "platform/random.h"
#include "platform/threadslot.h"
#include "platform/wipe.h"

#include <array>
#include <cstddef>

namespace vaskerel {

namespace {

constexpr int kUnitBits = 24;
constexpr std::uint32_t kUnitMask = (1u << kUnitBits) - 1u;
constexpr float kUnitScale = 1.0f / static_cast<float>(1u << kUnitBits);

// Random bits fetched from the system in blocks: one FillRandom call per
// 1024 draws instead of one per draw. Every word is a secret (it decides a
// password character), so each is zeroed as it is handed out and whatever is
// left is wiped with WipeBytes (which the compiler may not drop) when
// the thread ends. The block is per thread, so draws on two threads never
// share or race on bits. A forked child would otherwise hand out the same
// bits as its parent; the fork handler empties the block in the child.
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

    static void ForgetInChild() {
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
        static const bool forgetsInChild = (ForgetInForkedChild(&RandomBlock::ForgetInChild), true);
        static_cast<void>(forgetsInChild);
        return slot;
    }

    std::array<std::uint32_t, kWords> m_words{};
    std::size_t m_next = kWords;
};

std::uint32_t RandomBits() {
    return RandomBlock::OfThisThread().Next();
}

} // namespace

int NumberFromUnit(float r) {
    const float scaled = 92.0f * r;
    const float shifted = scaled + 1.0f;
    return static_cast<int>(shifted); // whole part; the sum is at least 1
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
