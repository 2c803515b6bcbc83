// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace vaskerel {

// The characters that give a password the secure form: the ten digits and
// 29 symbols, in the order the test looks for them. Letters, the space, the
// double quote, the backslash, the vertical line, control characters and
// everything beyond ASCII are not among them.
inline constexpr std::string_view SecureFormCharacters = "1234567890~`!@#$%^&*()-_+=[]{}:;',./?<>";

// True when the text holds at least one of SecureFormCharacters (exact byte
// comparison), false for the empty text. Bytes of multi-byte UTF-8 sequences
// are all 0x80 or above and never match.
bool HasSecureForm(std::string_view text);

// Which sides of the password get drawn characters.
enum class SideMode { Left, Right, Both, None };

} // namespace vaskerel
