// SPDX-License-Identifier: MIT

// The unit conversions (core/conversions.h) against glibc and a grammar:
// - IsNumeric against a regular expression of the grammar its comment
//   states, matched by glibc;
// - NumericValue against strtod(3), which reads a decimal number correctly
//   rounded, too large a value as infinity and too small a one as zero;
// - RoundHalfEvenToInt32 against printf's "%.0f", which rounds a half to
//   the even neighbour, then limited to 32 bits;
// - ClampedSingle against strtof(3) of the exact value ("%a"), within a
//   float's range;
// - DecimalText against "%d".
// The input: 8 bytes of a double, 4 of a whole number, then the text.

#include "core/conversions.h"

#include "fuzz/fuzzing.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex.h>
#include <string>

namespace {

bool SameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Nearest whole number, ties to even, by glibc's exact formatting.
std::int32_t RoundedByPrintf(double value) {
    if (std::isnan(value))
        return 0;
    if (std::isinf(value))
        return value > 0 ? INT32_MAX : INT32_MIN;
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value);
    errno = 0;
    const long long whole = std::strtoll(text, nullptr, 10); // saturates
    if (whole > INT32_MAX)
        return INT32_MAX;
    if (whole < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(whole);
}

float ClampedByStrtof(double value) {
    if (std::isnan(value) || std::isinf(value))
        return static_cast<float>(value);
    if (std::fabs(value) > static_cast<double>(FLT_MAX))
        return value > 0 ? FLT_MAX : -FLT_MAX;
    // glibc 2.36's strtof rounds a subnormal result wrongly now and then
    // (0x1.893841p-132 gives 0x31270, not 0x31271), so there
    // the float is counted in its steps of 2^-149, to nearest, ties to even;
    // both scalings are exact.
    if (std::fabs(value) < static_cast<double>(FLT_MIN))
        return static_cast<float>(std::ldexp(std::nearbyint(std::ldexp(value, 149)), -149));
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return std::strtof(text, nullptr);
}

// The grammar as a POSIX extended regular expression, for glibc's matcher:
// optional spaces and tabs, a sign, digits with at most one point and at
// least one digit, an exponent with at least one digit.
bool MatchesGrammar(const std::string& text) {
    static regex_t number;
    static const int compiled =
        regcomp(&number, "^[ \t]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \t]*$",
                REG_EXTENDED | REG_NOSUB);
    VASKEREL_FUZZ_CHECK(compiled == 0);
    // A NUL byte is no part of the grammar; the matcher would stop at it.
    return text.find('\0') == std::string::npos &&
           regexec(&number, text.c_str(), 0, nullptr, 0) == 0;
}

void CheckText(const std::string& text) {
    const bool numeric = vaskerel::IsNumeric(text);
    VASKEREL_FUZZ_CHECK(numeric == MatchesGrammar(text));
    const double value = vaskerel::NumericValue(text);
    if (!numeric) {
        VASKEREL_FUZZ_CHECK(SameDouble(value, 0.0));
        return;
    }
    // A numeric text has no NUL byte, so strtod sees all of it; it reads the
    // spaces in front itself, and stops at those behind.
    VASKEREL_FUZZ_CHECK(text.find('\0') == std::string::npos);
    const double expected = std::strtod(text.c_str(), nullptr);
    VASKEREL_FUZZ_CHECK(SameDouble(value, expected));
    VASKEREL_FUZZ_CHECK(vaskerel::RoundHalfEvenToInt32(value) == RoundedByPrintf(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vaskerel::fuzz::Bytes in(data, size);
    const std::uint64_t bits = in.Word(8);
    double number = 0;
    std::memcpy(&number, &bits, sizeof number);
    const auto whole = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.Word(4)));
    std::size_t rest = 0;
    const std::uint8_t* bytes = in.Rest(rest);
    const std::string text(reinterpret_cast<const char*>(bytes), rest);

    VASKEREL_FUZZ_CHECK(vaskerel::RoundHalfEvenToInt32(number) == RoundedByPrintf(number));
    const float single = vaskerel::ClampedSingle(number);
    const float expected = ClampedByStrtof(number);
    VASKEREL_FUZZ_CHECK(std::isnan(expected) ? std::isnan(single) : SameFloat(single, expected));
    char decimal[16];
    std::snprintf(decimal, sizeof decimal, "%d", static_cast<int>(whole));
    VASKEREL_FUZZ_CHECK(vaskerel::DecimalText(whole) == decimal);
    CheckText(text);
    return 0;
}
