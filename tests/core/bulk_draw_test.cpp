// SPDX-License-Identifier: MIT

#include "core/generator/bulkdraw.h"
#include "core/generator/charactertable.h"
#include "core/generator/drawnumber.h"
#include "support/chi_square.h"
#include "support/scripted_bytes.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vaskerel {
namespace {

using testing::ChiSquareTail;
using testing::ScriptedBytes;

constexpr std::uint32_t kValues = 1u << 24;
constexpr unsigned kLowBits = 14;
constexpr std::uint32_t kLowMask = (1u << kLowBits) - 1u;

std::size_t EntriesOf(int number) {
    return CharactersFor(number).size();
}

// Every 24-bit value and entry bit, through the bulk draw's two parts and
// through the per-character draw, give the same number and entry. The
// further bits are laid out as the bulk draw reads them: the low 14 bits
// only where the top 10 leave the number open, then the entry bit; bits past
// those it says it took change nothing.
TEST(BulkDraw, EveryValueGivesTheNumberOfThePerCharacterDraw) {
    std::uint64_t wrong = 0;
    std::uint32_t firstWrong = 0;
    for (std::uint32_t value = 0; value < kValues; ++value) {
        const std::uint32_t top = value >> kLowBits;
        const std::uint32_t blockStart = top << kLowBits;
        const bool open =
            DrawFromBits(blockStart).number != DrawFromBits(blockStart | kLowMask).number;
        for (std::uint32_t entry = 0; entry < 2; ++entry) {
            const DrawnNumber expected = DrawFromBits(value | entry << 24);
            const std::uint64_t further =
                open ? ((value & kLowMask) | std::uint64_t{entry} << kLowBits) : entry;
            const unsigned bits = (open ? kLowBits : 0) + (EntriesOf(expected.number) > 1 ? 1 : 0);
            const StreamDraw got = DrawFromParts(top, further);
            const StreamDraw unread = DrawFromParts(top, further | ~std::uint64_t{0} << bits);
            const bool same = got.draw.number == expected.number &&
                              got.draw.entry == expected.entry && got.bits == bits &&
                              unread.draw.number == expected.number &&
                              unread.draw.entry == expected.entry && unread.bits == bits;
            if (!same && wrong++ == 0)
                firstWrong = value;
        }
    }
    EXPECT_EQ(wrong, 0u)
        << "first at value " << firstWrong << ": the formula gives "
        << DrawFromBits(firstWrong).number << ", the bulk draw "
        << DrawFromParts(firstWrong >> kLowBits, firstWrong & kLowMask).draw.number;
}

TEST(BulkDraw, ChiSquareTailMatchesTabulatedValues) {
    struct Quantile {
        int degrees;
        double x;
        double tail;
    };
    for (const Quantile& q : {Quantile{2, 27.631, 1e-6}, Quantile{3, 7.815, 0.05},
                              Quantile{90, 124.116, 0.01}, Quantile{91, 125.289, 0.01}}) {
        EXPECT_NEAR(ChiSquareTail(q.x, q.degrees) / q.tail, 1.0, 1e-3) << q.degrees;
    }
}

// Ten million characters from the system's random source, counted by
// character ("?" stands for 27 and 29 together, "S" and "T" share 86), each
// against the share that the per-character draw gives it over all 2^24
// values. A correct draw fails here once in a million runs: 92 characters
// leave 91 degrees of freedom, whose tail of 10^-6 starts at about 170.05.
TEST(BulkDraw, RealCharactersFollowThePerCharacterDistribution) {
    std::array<double, 256> share{};
    for (std::uint32_t value = 0; value < kValues; ++value) {
        const int number = DrawFromBits(value).number;
        const std::string_view characters = CharactersFor(number);
        for (const char c : characters)
            share[static_cast<unsigned char>(c)] += 1.0 / kValues / characters.size();
    }

    constexpr std::size_t kCharacters = 10'000'000;
    std::array<std::uint64_t, 256> counts{};
    BulkDraw draw;
    std::vector<char> chunk(1'000'000);
    for (std::size_t done = 0; done < kCharacters; done += chunk.size()) {
        draw.Fill(chunk.data(), chunk.size());
        for (const char c : chunk)
            ++counts[static_cast<unsigned char>(c)];
    }
    const double total = kCharacters;

    double chiSquare = 0;
    int categories = 0;
    for (std::size_t c = 0; c < 256; ++c) {
        if (share[c] == 0) {
            EXPECT_EQ(counts[c], 0u) << "character code " << c << " is not in the table";
            continue;
        }
        ++categories;
        const double expected = total * share[c];
        const double d = static_cast<double>(counts[c]) - expected;
        chiSquare += d * d / expected;
    }
    ASSERT_EQ(categories, 92); // 93 entries, "?" twice
    const double tail = ChiSquareTail(chiSquare, categories - 1);
    EXPECT_GT(tail, 1e-6) << "chi-square " << chiSquare;
}

TEST(BulkDraw, CharactersDoNotDependOnHowFillIsSplit) {
    constexpr std::size_t kCharacters = 400'000; // several blocks of random bytes
    std::string whole(kCharacters, '\0');
    std::size_t asked = 0;
    BulkDraw(ScriptedBytes(7, &asked)).Fill(whole.data(), whole.size());
    // About 11.2 bits a character, in blocks of 64 KiB.
    EXPECT_LT(asked, kCharacters * 12 / 8 + 64 * 1024);

    std::string pieces(kCharacters, '\0');
    BulkDraw split(ScriptedBytes(7));
    const std::size_t sizes[] = {1, 0, 7, 4095, 4096, 4097, 1, 65536, 100000};
    std::size_t done = 0;
    for (std::size_t i = 0; done < kCharacters; ++i) {
        const std::size_t size = std::min(sizes[i % std::size(sizes)], kCharacters - done);
        split.Fill(pieces.data() + done, size);
        done += size;
    }
    EXPECT_EQ(pieces, whole);
}

TEST(BulkDraw, LowestAndHighestBitsGiveTheTablesEnds) {
    for (const auto& [byte, expected] : {std::pair<unsigned char, char>{0x00, '~'}, {0xFF, 'Z'}}) {
        BulkDraw draw([byte = byte](unsigned char* bytes, std::size_t size) {
            std::fill(bytes, bytes + size, byte);
        });
        std::string text(100'000, '\0');
        draw.Fill(text.data(), text.size());
        EXPECT_EQ(text, std::string(text.size(), expected));
    }
}

} // namespace
} // namespace vaskerel
