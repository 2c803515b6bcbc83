// SPDX-License-Identifier: MIT

#include "core/generator/ruledraw.h"

#include "core/generator/charactertable.h"
#include "platform/wipe.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace vaskerel {

namespace {

constexpr unsigned kWordBits = 64;
// What reading and deciding one group costs, in the time the system's
// source takes for as many random bits: a plan weighs it with the bits, so
// that a few more bits a character buy far fewer groups.
constexpr double kGroupCostBits = 8;

// The high 64 bits of fraction x m, the low ones left in `fraction`: the
// next base-m digit of fraction / 2^64 and what remains after it. Exact in
// either form: a 128-bit product where the compiler has one, else in 32-bit
// halves (m is below 2^32).
inline unsigned MultiplyHigh(std::uint64_t& fraction, std::uint32_t m) {
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(fraction) * m;
    fraction = static_cast<std::uint64_t>(product);
    return static_cast<unsigned>(product >> kWordBits);
#else
    const std::uint64_t low = (fraction & 0xffffffffu) * m;
    const std::uint64_t high = ((fraction >> 32) * m + (low >> 32)) >> 32;
    fraction *= m;
    return static_cast<unsigned>(high);
#endif
}

// N = m^characters and r = 2^bits mod N, r shifted to the top of 64 bits as
// the decoding compares it.
std::uint64_t RefusedBelow(const GroupPlan& plan, unsigned m) {
    std::uint64_t n = 1;
    for (unsigned k = 0; k < plan.characters; ++k)
        n *= m;
    const std::uint64_t r =
        plan.bits == kWordBits ? (0 - n) % n : (std::uint64_t{1} << plan.bits) % n;
    return plan.bits == kWordBits ? r : r << (kWordBits - plan.bits);
}

// The digits of one group, handed to `put` as they come; whether the group
// counts. The remainder after the last digit is v x N mod 2^bits, shifted.
template <typename Put>
[[nodiscard]] inline bool Decode(std::uint64_t value, unsigned bits, unsigned characters,
                                 std::uint32_t m, std::uint64_t refusedBelow, Put put) {
    std::uint64_t fraction = bits == kWordBits ? value : value << (kWordBits - bits);
    for (unsigned i = 0; i < characters; ++i)
        put(i, MultiplyHigh(fraction, m));
    return fraction >= refusedBelow;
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

// `bits` bits (1 to 64) from bit `bit` on, that bit as bit 0: nine bytes
// from the byte that holds it.
inline std::uint64_t BitsAt(const unsigned char* bytes, std::size_t bit, unsigned bits) {
    const unsigned char* const first = bytes + bit / 8;
    const auto shift = static_cast<unsigned>(bit % 8);
    // The ninth byte's bits above the eight's; none when the shift is 0.
    const std::uint64_t value = (LoadLittleEndian(first) >> shift) |
                                (std::uint64_t{first[8]} << 1 << (kWordBits - 1 - shift));
    return bits == kWordBits ? value : value & ((std::uint64_t{1} << bits) - 1u);
}

} // namespace

GroupPlan PlanGroups(unsigned alphabetSize, unsigned mostBits) {
    GroupPlan best;
    if (alphabetSize < 2)
        return best;
    const unsigned m = alphabetSize;
    double bestCost = std::numeric_limits<double>::infinity();
    for (unsigned bits = 1; bits <= std::min(mostBits, kWordBits); ++bits) {
        // The largest N = m^k with N <= 2^bits (for 64 bits, below 2^64).
        const std::uint64_t most = bits == kWordBits ? std::numeric_limits<std::uint64_t>::max()
                                                     : std::uint64_t{1} << bits;
        std::uint64_t n = 1;
        for (unsigned k = 1; n <= most / m; ++k) {
            n *= m;
            const GroupPlan plan{bits, k};
            const double refused =
                static_cast<double>(RefusedBelow(plan, m) >> (kWordBits - bits)) /
                static_cast<double>(most);
            const double cost = (bits + kGroupCostBits) / (k * (1 - refused));
            if (cost < bestCost) {
                bestCost = cost;
                best = plan;
            }
        }
    }
    return best;
}

bool DecodeGroup(const GroupPlan& plan, unsigned alphabetSize, std::uint64_t value,
                 unsigned char* digits) {
    return Decode(
        value, plan.bits, plan.characters, alphabetSize, RefusedBelow(plan, alphabetSize),
        [digits](unsigned i, unsigned digit) { digits[i] = static_cast<unsigned char>(digit); });
}

RuleDraw::RuleDraw(const RuleAlphabet& alphabet, RandomSource source)
    : m_source(std::move(source)), m_characters(alphabet.characters),
      m_plan(PlanGroups(static_cast<unsigned>(alphabet.characters.size()))),
      m_required(alphabet.required) {
    if (alphabet.wholeTable) {
        m_table = std::make_unique<BulkDraw>(std::move(m_source));
        return;
    }
    if (m_plan.bits != 0) {
        m_refusedBelow = RefusedBelow(m_plan, static_cast<unsigned>(m_characters.size()));
        m_bytes = std::make_unique<std::array<unsigned char, kBlockBytes + kSlackBytes>>();
    }
    for (const char character : m_characters) {
        CharacterClass characterClass{};
        if (ClassOf(static_cast<unsigned char>(character), characterClass))
            m_classBits[static_cast<unsigned char>(character)] =
                static_cast<std::uint8_t>(1u << static_cast<unsigned>(characterClass));
    }
}

RuleDraw::~RuleDraw() {
    if (m_bytes)
        WipeBytes(m_bytes->data(), m_bytes->size());
    WipeBytes(m_ahead.data(), m_ahead.size());
}

void RuleDraw::Refill() {
    m_source(m_bytes->data(), kBlockBytes);
    m_bit = 0;
}

void RuleDraw::Fill(char* out, std::size_t count) {
    if (m_table) {
        m_table->Fill(out, count);
        return;
    }
    if (m_plan.bits == 0) { // one character: nothing to draw
        std::memset(out, m_characters.empty() ? 0 : m_characters[0], count);
        return;
    }
    const std::size_t early = std::min(count, m_aheadEnd - m_aheadNext);
    std::memcpy(out, m_ahead.data() + m_aheadNext, early);
    WipeBytes(m_ahead.data() + m_aheadNext, early);
    m_aheadNext += early;
    out += early;
    count -= early;

    constexpr std::size_t kBlockBits = kBlockBytes * 8;
    const unsigned bits = m_plan.bits;
    const unsigned characters = m_plan.characters;
    const auto m = static_cast<std::uint32_t>(m_characters.size());
    const std::uint64_t refusedBelow = m_refusedBelow;
    const char* const alphabet = m_characters.data();
    const unsigned char* const bytes = m_bytes->data();
    std::size_t bit = m_bit;
    while (count > 0) {
        if (kBlockBits - bit < bits) {
            Refill();
            bit = 0;
        }
        const std::uint64_t value = BitsAt(bytes, bit, bits);
        bit += bits;
        if (count >= characters) {
            // A refused group's characters are overwritten by the next.
            const bool counts =
                Decode(value, bits, characters, m, refusedBelow,
                       [out, alphabet](unsigned i, unsigned digit) { out[i] = alphabet[digit]; });
            if (counts) {
                out += characters;
                count -= characters;
            }
            continue;
        }
        char* const ahead = m_ahead.data();
        if (Decode(value, bits, characters, m, refusedBelow,
                   [ahead, alphabet](unsigned i, unsigned digit) { ahead[i] = alphabet[digit]; })) {
            std::memcpy(out, ahead, count);
            WipeBytes(ahead, count);
            m_aheadNext = count;
            m_aheadEnd = characters;
            count = 0;
        }
    }
    m_bit = bit;
}

void RuleDraw::FillPassword(char* out, std::size_t length) {
    if (m_required == 0) {
        Fill(out, length);
        return;
    }
    std::size_t classes = 0;
    for (unsigned c = 0; c < static_cast<unsigned>(kClassCount); ++c)
        classes += (m_required >> c) & 1u;
    if (length < classes)
        std::abort(); // never reached: ResolveRule refuses such a length
    for (;;) {
        Fill(out, length);
        unsigned seen = 0;
        for (std::size_t i = 0; i < length; ++i)
            seen |= m_classBits[static_cast<unsigned char>(out[i])];
        if ((seen & m_required) == m_required)
            return;
    }
}

DrawnNumber EntryOf(char character) {
    DrawnNumber draw;
    for (const CharacterEntry& entry : CharacterTable) {
        if (entry.character == character) {
            draw.number = entry.number;
            draw.entry = 0;
            const std::string_view characters = CharactersFor(entry.number);
            draw.entry = static_cast<int>(characters.find(character));
            return draw;
        }
    }
    return draw;
}

DrawOperation RuleDrawOperation(const RuleAlphabet& alphabet, RandomSource source) {
    if (alphabet.wholeTable)
        return DrawNumber;
    auto draw = std::make_shared<RuleDraw>(alphabet, std::move(source));
    return [draw] {
        char character = 0;
        draw->Fill(&character, 1);
        const DrawnNumber number = EntryOf(character);
        WipeBytes(&character, sizeof character);
        return number;
    };
}

} // namespace vaskerel
