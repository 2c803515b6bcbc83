// SPDX-License-Identifier: MIT

#include "core/conversions.h"

#include <algorithm>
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

// Whether an unsigned numeric text with a non-zero digit is below one: where
// its first non-zero digit stands, counted from the decimal point and moved
// by the exponent, decides it, however many digits the text has.
bool IsBelowOne(std::string_view text) {
    constexpr long long kFar = 1'000'000'000'000LL; // beyond any text's length
    const std::size_t exponentAt = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exponentAt);
    long long exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = text.substr(exponentAt + 1);
        const bool below = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        for (const char c : digits)
            exponent = std::min(kFar, exponent * 10 + (c - '0'));
        if (below)
            exponent = -exponent;
    }
    // The power of ten just above the first non-zero digit, before the
    // exponent: "123" gives 3, "0.01" gives -1.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return true; // zero, which never comes out of range
    const long long place = first < point ? static_cast<long long>(point - first)
                                          : -static_cast<long long>(first - point - 1);
    return place + exponent <= 0;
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
    if (result.ec == std::errc::result_out_of_range)
        value = IsBelowOne(text) ? 0.0 : std::numeric_limits<double>::infinity();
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

float ClampedSingle(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (std::isinf(value))
        return static_cast<float>(value);
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

std::string DecimalText(std::int32_t value) {
    return std::to_string(value);
}

} // namespace vaskerel
