// SPDX-License-Identifier: MIT

#include "core/generator/charactertable.h"
#include "core/generator/drawnumber.h"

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

TEST(DrawNumber, EveryProcessorDrawsTheSameNumberFromTheSameBits) {
    // The first 24-bit value of each number from 1 to 92, as single-precision
    // arithmetic on amd64 rounds 92 x r + 1. A password must not depend on
    // the processor that drew it: a compiler that fuses the multiply and the
    // add, or a unit that keeps extra precision, moves some of these.
    constexpr std::array<std::uint32_t, 92> kFirstValue{
        0,        182362,   364723,   547084,   729445,   911806,   1094167,  1276528,  1458889,
        1641250,  1823611,  2005972,  2188333,  2370694,  2553055,  2735416,  2917777,  3100138,
        3282499,  3464860,  3647221,  3829582,  4011943,  4194304,  4376665,  4559026,  4741387,
        4923748,  5106110,  5288471,  5470832,  5653193,  5835553,  6017915,  6200276,  6382637,
        6564998,  6747359,  6929720,  7112081,  7294442,  7476803,  7659164,  7841525,  8023886,
        8206247,  8388608,  8570969,  8753330,  8935691,  9118052,  9300413,  9482774,  9665135,
        9847496,  10029858, 10212219, 10394580, 10576941, 10759302, 10941663, 11124024, 11306385,
        11488746, 11671106, 11853468, 12035829, 12218190, 12400551, 12582912, 12765273, 12947634,
        13129995, 13312356, 13494717, 13677078, 13859439, 14041800, 14224161, 14406522, 14588883,
        14771244, 14953605, 15135966, 15318327, 15500688, 15683050, 15865411, 16047772, 16230133,
        16412494, 16594855,
    };
    std::vector<std::uint32_t> firstValue;
    int previous = 0;
    for (std::uint32_t k = 0; k < (1u << 24); ++k) {
        const int n = DrawFromBits(k).number;
        if (n == previous)
            continue;
        ASSERT_EQ(n, previous + 1) << "value " << k << " skips or goes back";
        firstValue.push_back(k);
        previous = n;
    }
    ASSERT_EQ(firstValue.size(), kFirstValue.size());
    for (std::size_t i = 0; i < kFirstValue.size(); ++i)
        EXPECT_EQ(firstValue[i], kFirstValue[i]) << "first value of number " << i + 1;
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
