// SPDX-License-Identifier: MIT

#include "shell/conversions.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vaskerel {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool IsNumeric(std::string_view text) {
    text = Trimmed(text);
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < n && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < n && IsDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == n;
}

double NumericValue(std::string_view text) {
    if (!IsNumeric(text))
        return 0.0;
    text = Trimmed(text);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars reads the same grammar in every locale (the decimal point is
    // always '.'); a value too large for a double comes back out of range.
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Only a negative exponent makes a value too small; anything else
        // out of range is too large.
        const auto exponent = text.find_first_of("eE");
        const bool tooSmall = exponent != std::string_view::npos && text[exponent + 1] == '-';
        value = tooSmall ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

std::int32_t RoundHalfEvenToInt32(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    // nearbyint rounds in the default mode: to nearest, a half to even.
    const double rounded = std::nearbyint(value);
    if (rounded <= kLow)
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= kHigh)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

std::string DecimalText(std::int32_t value) {
    return std::to_string(value);
}

} // namespace vaskerel
