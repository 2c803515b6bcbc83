// SPDX-License-Identifier: MIT

#pragma once

#include "core/generator/drawnumber.h"
#include "core/generator/randomsource.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vaskerel {

// The first of the 2^24 values of DrawFromBits's low 24 bits that gives each
// number: number n comes from the values from kStepStarts[n - 1] up to, not
// including, kStepStarts[n]. These are the results of NumberFromUnit in
// IEEE single precision, rounding to nearest, with no fused multiply-add, as
// amd64 computes it; a test checks every value against NumberFromUnit.
inline constexpr std::array<std::uint32_t, 93> kStepStarts = {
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
    16412494, 16594855, 1u << 24,
};

// One draw in two parts: the top 10 bits of the 24-bit value of
// DrawFromBits, and further random bits, bit 0 first. Where every value that
// begins with those 10 bits gives the same number (936 of 1,024 cases), no
// further bit is read; else the low 14 bits of the value come first. A number
// with two entries takes one more bit for its entry. The result is the number
// and entry that DrawFromBits gives for the same bits, and how many further
// bits it took.
struct StreamDraw {
    DrawnNumber draw;
    unsigned bits = 0;
};
StreamDraw DrawFromParts(std::uint32_t top, std::uint64_t further);

// Draws characters many at a time with the distribution of DrawNumber and
// CharacterFor, from about 11.2 random bits a character rather than 32.
// Random bytes are fetched 64 KiB at a time: most of each block gives every
// draw its top 10 bits, the rest the further bits of the few that need them
// (DrawFromParts). The characters follow one another the same way however
// they are split between calls to Fill. The random bytes are wiped when the
// draw goes; one draw is for one thread.
class BulkDraw {
public:
    explicit BulkDraw(RandomSource source = FillRandom);
    ~BulkDraw();
    BulkDraw(const BulkDraw&) = delete;
    BulkDraw& operator=(const BulkDraw&) = delete;

    void Fill(char* out, std::size_t count);

private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    // The part of a block that gives top bits. A draw takes 10 there and on
    // average 1.2 further bits, so the rest of the block, 8 KiB, runs out
    // about as the top bits do.
    static constexpr std::size_t kTopBytes = 56 * 1024;
    // A read takes 8 bytes at a time; this many more lie past the block.
    static constexpr std::size_t kSlackBytes = 8;
    // The most draws taken in one go.
    static constexpr std::size_t kRound = 4096;

    void Refill();

    RandomSource m_source;
    std::array<unsigned char, kBlockBytes + kSlackBytes> m_bytes{};
    // The next bits to read in either part; at the start, none are left.
    std::size_t m_topBit = kTopBytes * 8;
    std::size_t m_furtherBit = 0;
};

} // namespace vaskerel
