// SPDX-License-Identifier: MIT

#include "core/centring.h"

#include "core/conversions.h"

#include <cstdint>
#include <limits>

namespace vaskerel {

namespace {

// `value` rounded to the nearest single-precision number (24 significant
// bits, a tie to the even neighbour), in integers: a whole number stays
// whole, and no processor's extra precision can leave it unrounded.
std::int64_t NearestSingle(std::int64_t value) {
    constexpr int kDigits = std::numeric_limits<float>::digits;
    const bool negative = value < 0;
    std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int bits = 0;
    while (bits < 64 && (magnitude >> bits) != 0)
        ++bits;
    if (bits > kDigits) {
        const int dropped = bits - kDigits;
        const std::uint64_t rest = magnitude & ((std::uint64_t{1} << dropped) - 1u);
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        std::uint64_t kept = magnitude >> dropped;
        if (rest > half || (rest == half && (kept & 1u) != 0))
            ++kept;
        magnitude = kept << dropped;
    }
    const auto rounded = static_cast<std::int64_t>(magnitude);
    return negative ? -rounded : rounded;
}

// float(screen) - float(window), each step rounded as single precision
// rounds it; the extents and the difference are whole numbers below 2^33.
int HalfOffset(int screenExtent, int windowExtent) {
    const std::int64_t difference =
        NearestSingle(NearestSingle(screenExtent) - NearestSingle(windowExtent));
    return RoundHalfEvenToInt32(static_cast<double>(difference)) / 2;
}

} // namespace

WindowPosition CentredPosition(int screenWidth, int screenHeight, int windowWidth,
                               int windowHeight) {
    WindowPosition position;
    position.left = HalfOffset(screenWidth, windowWidth);
    position.top = HalfOffset(screenHeight, windowHeight);
    return position;
}

} // namespace vaskerel
