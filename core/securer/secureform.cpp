// SPDX-License-Identifier: MIT

#include "core/securer/secureform.h"

#include <array>

namespace vaskerel {

namespace {

// Builds a 256-entry membership table at compile time, so that the test is one lookup per byte and
// ends at the first match.
constexpr std::array<bool, 256> SecureFormTable() {
    std::array<bool, 256> table{};
    for (const char c : SecureFormCharacters)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}

constexpr std::array<bool, 256> kSecureForm = SecureFormTable();

} // namespace

bool HasSecureForm(std::string_view text) {
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would otherwise be a negative index.
        if (kSecureForm[static_cast<unsigned char>(c)])
            return true;
    }
    return false;
}

} // namespace vaskerel
