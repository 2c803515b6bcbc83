// SPDX-License-Identifier: MIT

#include "generator/drawnumber.h"

#include "generator/charactertable.h"

#include <cerrno>
#include <cstdlib>
#include <sys/random.h>

namespace vaskerel {

namespace {

constexpr int kUnitBits = 24;
constexpr std::uint32_t kUnitMask = (1u << kUnitBits) - 1u;
constexpr float kUnitScale = 1.0f / static_cast<float>(1u << kUnitBits);

std::uint32_t RandomBits() {
    std::uint32_t bits = 0;
    for (;;) {
        const ssize_t got = getrandom(&bits, sizeof bits, 0);
        if (got == static_cast<ssize_t>(sizeof bits))
            return bits;
        if (got < 0 && errno != EINTR)
            break;
    }
    // Without the system's random source there is no safe password to make;
    // stopping is better than handing out a predictable one.
    std::abort();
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
