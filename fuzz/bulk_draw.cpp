// SPDX-License-Identifier: MIT

// The bulk draw (core/generator/bulkdraw.h) against the draw of one
// character at a time (DrawFromBits and CharacterFor), over the same random
// bytes, however the characters are split between calls to Fill.
// The model reads each 64 KiB block as the bulk draw's comment lays it out:
// the first 56 KiB give each draw its top 10 bits, bit 0 first; the rest
// the further bits, in the order of the draws: the low 14 bits of the value
// where values with those top bits give two numbers, then one bit for the
// entry of a number with two. A new block comes when fewer than 10 top bits
// or 15 further bits are left.
// The input: a byte that picks the random bytes (a generator seeded by the
// next 8 bytes, or the input's last bytes over and over), a byte for how
// many calls to Fill, two bytes for each call's count, then those last
// bytes.

#include "core/generator/bulkdraw.h"
#include "core/generator/drawnumber.h"
#include "fuzz/fuzzing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr std::size_t kTopBytes = 56 * 1024;

// The random bytes: block after block, the same for the bulk draw and the
// model.
class Source final {
public:
    Source(bool generated, std::uint64_t seed, std::vector<std::uint8_t> pattern)
        : m_generated(generated), m_state(seed), m_pattern(std::move(pattern)) {
        if (m_pattern.empty())
            m_pattern.push_back(0);
    }

    void Fill(unsigned char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            if (m_generated) {
                // splitmix64, one byte of each value
                m_state += 0x9E3779B97F4A7C15u;
                std::uint64_t z = m_state;
                z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
                z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
                bytes[i] = static_cast<unsigned char>(z ^ (z >> 31));
            } else {
                bytes[i] = m_pattern[m_at++ % m_pattern.size()];
            }
        }
    }

private:
    bool m_generated;
    std::uint64_t m_state;
    std::vector<std::uint8_t> m_pattern;
    std::size_t m_at = 0;
};

// One character at a time, from the block's two parts.
class Model final {
public:
    explicit Model(Source source) : m_source(std::move(source)), m_block(kBlockBytes) {}

    char Next() {
        if (kTopBytes * 8 - m_top < 10 || (kBlockBytes - kTopBytes) * 8 - m_further < 15) {
            m_source.Fill(m_block.data(), m_block.size());
            m_top = 0;
            m_further = 0;
        }
        const std::uint32_t top = Take(0, m_top, 10);
        const std::uint32_t start = top << 14;
        const std::uint32_t low = Split(top) ? Take(kTopBytes, m_further, 14) : 0;
        vaskerel::DrawnNumber draw = vaskerel::DrawFromBits(start | low);
        if (TwoEntries(draw.number))
            draw = vaskerel::DrawFromBits(start | low | (Take(kTopBytes, m_further, 1) << 24));
        return vaskerel::CharacterFor(draw);
    }

private:
    // Whether the values that start with these top bits give two numbers.
    // Values only grow into higher numbers, so the two ends tell.
    static bool Split(std::uint32_t top) {
        static const std::vector<bool> split = [] {
            std::vector<bool> tops(1024);
            for (std::uint32_t t = 0; t < tops.size(); ++t)
                tops[t] = vaskerel::DrawFromBits(t << 14).number !=
                          vaskerel::DrawFromBits((t << 14) | 0x3FFFu).number;
            return tops;
        }();
        return split[top];
    }

    static bool TwoEntries(int number) {
        return vaskerel::CharacterFor({number, 0}) != vaskerel::CharacterFor({number, 1});
    }

    std::uint32_t Take(std::size_t part, std::size_t& bit, unsigned count) {
        std::uint32_t value = 0;
        for (unsigned i = 0; i < count; ++i, ++bit)
            value |= std::uint32_t{(m_block[part + bit / 8] >> (bit % 8)) & 1u} << i;
        return value;
    }

    Source m_source;
    std::vector<unsigned char> m_block;
    std::size_t m_top = kTopBytes * 8; // none left: the first draw fetches a block
    std::size_t m_further = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vaskerel::fuzz::Bytes in(data, size);
    const bool generated = (in.Byte() & 1) == 0;
    const std::uint64_t seed = in.Word(8);
    // Up to 32 calls of up to 4,095 characters, or of up to 32,767 when the
    // count's top bit is set: a few of those reach into a second block.
    std::vector<std::size_t> counts(in.Byte() % 32);
    for (std::size_t& count : counts) {
        const auto word = static_cast<std::size_t>(in.Word(2));
        count = word & 0x8000u ? word & 0x7FFFu : word & 0x0FFFu;
    }
    std::size_t restSize = 0;
    const std::uint8_t* rest = in.Rest(restSize);
    const std::vector<std::uint8_t> pattern(rest, rest + restSize);

    Source bulkSource(generated, seed, pattern);
    vaskerel::BulkDraw bulk(
        [&bulkSource](unsigned char* bytes, std::size_t n) { bulkSource.Fill(bytes, n); });
    Model model(Source(generated, seed, pattern));
    for (const std::size_t count : counts) {
        // The characters land just where they are asked for, in a buffer
        // of exactly that size, which the address sanitizer watches.
        std::vector<char> piece(count);
        bulk.Fill(piece.data(), count);
        for (const char c : piece)
            VASKEREL_FUZZ_CHECK(c == model.Next());
    }
    return 0;
}
