// SPDX-License-Identifier: MIT

#include "core/generator/charactertable.h"

#include <algorithm>

namespace vaskerel {

namespace {

// The table's characters laid end to end: entry k of the table is
// kCharacters[k], so the entries of one number form one contiguous view.
constexpr std::array<char, CharacterTable.size()> kCharacters = [] {
    std::array<char, CharacterTable.size()> characters{};
    for (std::size_t k = 0; k < CharacterTable.size(); ++k)
        characters[k] = CharacterTable[k].character;
    return characters;
}();

constexpr bool NumbersAscend() {
    for (std::size_t k = 1; k < CharacterTable.size(); ++k) {
        if (CharacterTable[k].number < CharacterTable[k - 1].number)
            return false;
    }
    return true;
}
static_assert(NumbersAscend(), "the look-up below relies on ascending numbers");

} // namespace

std::string_view CharactersFor(int number) {
    const auto byNumber = [](const CharacterEntry& entry, int value) {
        return entry.number < value;
    };
    const auto first =
        std::lower_bound(CharacterTable.begin(), CharacterTable.end(), number, byNumber);
    auto last = first;
    while (last != CharacterTable.end() && last->number == number)
        ++last;
    const auto offset = static_cast<std::size_t>(first - CharacterTable.begin());
    return {kCharacters.data() + offset, static_cast<std::size_t>(last - first)};
}

} // namespace vaskerel
