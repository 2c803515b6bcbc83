// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vaskerel {

// Whether a text reads as a decimal number: optional surrounding spaces, an
// optional sign, digits with at most one decimal point (at least one digit),
// and an optional exponent. "12", "1.5", "-3", ".5" and "1e4" are numbers;
// "abc", "1a", "1.2.3", "-" and "e5" are not.
bool IsNumeric(std::string_view text);

// The value of a numeric text (0 for a text that is not numeric). Values too
// large for a double come out as infinity.
double NumericValue(std::string_view text);

// The nearest whole number, a half going to the even neighbour, limited to
// the range of a 32-bit whole number (NaN gives 0).
std::int32_t RoundHalfEvenToInt32(double value);

// The nearest float, a value beyond the range of a float clamped to its
// largest value of that sign first (converting it as it is would be
// undefined); infinities and NaN stay what they are.
float ClampedSingle(double value);

// A whole number as decimal digits, with a minus sign only when negative.
std::string DecimalText(std::int32_t value);

} // namespace vaskerel
