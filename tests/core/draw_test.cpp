// SPDX-License-Identifier: MIT

#include "generator/charactertable.h"
#include "generator/drawnumber.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

namespace vaskerel {
namespace {

TEST(DrawNumber, UnitRangeMapsOntoNinetyTwoEqualParts) {
    const float top = 1.0f - std::ldexp(1.0f, -24); // the largest value the source yields
    EXPECT_EQ(NumberFromUnit(0.0f), 1);
    EXPECT_EQ(NumberFromUnit(top), 92);
    EXPECT_EQ(NumberFromUnit(0.5f), 47);
    EXPECT_EQ(NumberFromUnit(91.0f / 92.0f), 92);
}

TEST(DrawNumber, EveryTwentyFourBitValueFallsOnAnEqualShare) {
    std::array<std::uint32_t, 94> counts{};
    for (std::uint32_t k = 0; k < (1u << 24); ++k) {
        const int n = DrawFromBits(k).number;
        ASSERT_GE(n, 1) << k;
        ASSERT_LE(n, 92) << k;
        ++counts[static_cast<std::size_t>(n)];
    }
    // 2^24 / 92 is about 182361; single-precision rounding moves a boundary
    // by a few values at most.
    for (int n = 1; n <= 92; ++n) {
        EXPECT_NEAR(counts[static_cast<std::size_t>(n)], 182361.0, 16.0) << "number " << n;
    }
    EXPECT_EQ(DrawFromBits(0).number, 1);
    EXPECT_EQ(DrawFromBits((1u << 24) - 1).number, 92);
    // Bits above the low 24 never move the number.
    EXPECT_EQ(DrawFromBits(0xFF000000u).number, 1);
}

TEST(DrawNumber, EightySixFallsOnSOrTByItsEntryBit) {
    // 85.5 / 92 lies inside the part of 86.
    const auto k = static_cast<std::uint32_t>(85.5 / 92.0 * (1u << 24));
    const DrawnNumber first = DrawFromBits(k);
    const DrawnNumber second = DrawFromBits(k | (1u << 24));
    ASSERT_EQ(first.number, 86);
    ASSERT_EQ(second.number, 86);
    EXPECT_EQ(CharacterFor(first), 'S');
    EXPECT_EQ(CharacterFor(second), 'T');
    // Any other number ignores the bit.
    EXPECT_EQ(DrawFromBits(1u << 24).entry, 0);
}

TEST(DrawNumber, RealDrawsCoverEveryNumberWithoutGrossBias) {
    constexpr int kDraws = 92 * 1000;
    std::array<int, 93> counts{};
    int esses = 0;
    int tees = 0;
    for (int i = 0; i < kDraws; ++i) {
        const DrawnNumber draw = DrawNumber();
        ASSERT_GE(draw.number, 1);
        ASSERT_LE(draw.number, 92);
        ++counts[static_cast<std::size_t>(draw.number)];
        const char c = CharacterFor(draw);
        esses += c == 'S';
        tees += c == 'T';
    }
    double chiSquare = 0;
    for (int n = 1; n <= 92; ++n) {
        EXPECT_GT(counts[static_cast<std::size_t>(n)], 0) << "number " << n << " never drawn";
        const double d = counts[static_cast<std::size_t>(n)] - 1000.0;
        chiSquare += d * d / 1000.0;
    }
    // 91 degrees of freedom: 175 lies far beyond the 99.99th percentile (about
    // 150), so a fair source fails here almost never.
    EXPECT_LT(chiSquare, 175.0);
    EXPECT_GT(esses, 300);
    EXPECT_GT(tees, 300);
}

TEST(DrawNumber, EveryDrawYieldsExactlyOneCharacter) {
    for (int n = 1; n <= 92; ++n) {
        for (int entry = 0; entry < 2; ++entry) {
            const char c = CharacterFor(DrawnNumber{n, n == 86 ? entry : 0});
            EXPECT_NE(CharactersFor(n).find(c), std::string_view::npos) << n;
        }
    }
}

// How many different numbers a series of draws holds.
template <typename Numbers> std::size_t DistinctNumbers(const Numbers& numbers) {
    return std::set<int>(std::begin(numbers), std::end(numbers)).size();
}

TEST(DrawNumber, FreshThreadsStartFromDifferentDraws) {
    // Each thread fetches its own bits; its first draw is the first of a
    // block, where a fault would show in every password's first character.
    std::array<int, 8> first{};
    std::vector<std::thread> threads;
    for (int& n : first)
        threads.emplace_back([&n] { n = DrawNumber().number; });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_GT(DistinctNumbers(first), 1u); // all equal with odds of 92^-7
}

TEST(DrawNumber, DrawsOnEitherSideOfABlockBoundaryCoverTheTable) {
    // Bits come from the system 1024 draws at a time. In a fresh thread the
    // draws at multiples of 1024 open a block and the ones just before close
    // one; over 2048 blocks each position sees every number (a fair source
    // misses one with odds of about 10^-8).
    constexpr int kBlock = 1024;
    constexpr int kBlocks = 2048;
    std::set<int> opening;
    std::set<int> closing;
    std::thread([&] {
        for (int i = 0; i < kBlock * kBlocks; ++i) {
            const int n = DrawNumber().number;
            if (i % kBlock == 0)
                opening.insert(n);
            else if (i % kBlock == kBlock - 1)
                closing.insert(n);
        }
    }).join();
    EXPECT_EQ(opening.size(), std::size_t{kHighestNumber});
    EXPECT_EQ(closing.size(), std::size_t{kHighestNumber});
}

} // namespace
} // namespace vaskerel
