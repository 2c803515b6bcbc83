// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string_view>

namespace vaskerel {

// How many bytes the well-formed UTF-8 sequence at `at` in `text` takes (1
// for ASCII), or 0 when the byte there starts none: a stray continuation
// byte, an overlong form, a surrogate, a code point past U+10FFFF, or a
// sequence cut short.
[[nodiscard]] std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// The code point of a well-formed UTF-8 sequence, one that
// Utf8SequenceLength measured.
char32_t Utf8CodePoint(std::string_view sequence);

} // namespace vaskerel
