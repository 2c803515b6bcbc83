// SPDX-License-Identifier: MIT

#include "core/conversions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace vaskerel {
namespace {

// Checks the conversions between text and numbers: whether a text is numeric, what value it has,
// how a double becomes a 32-bit whole number or a float, and how a whole number is written out.
// The tests dwell on the edges, where a value is out of range, falls on a half or is not a number.
// Out-of-range values get a set result at each step: zero or infinity when read, the nearest limit
// when narrowed.
TEST(Conversions, RecognisesDecimalNumbers) {
    for (const char* text : {"12", "1.5", "-3", ".5", "1e4", "+7", " 42 ", "5.", "1E+3", "2e-2",
                             "0", "00", "9999", "9e99"})
        EXPECT_TRUE(IsNumeric(text)) << '"' << text << '"';
    for (const char* text : {"",   " ",  "abc", "1a",  "12x", "12a",  "1.2.3", "-",  "+",   ".",
                             "e5", "1e", "1e+", "--1", "1 2", "0x10", "1,5",   "$5", "inf", "nan"})
        EXPECT_FALSE(IsNumeric(text)) << '"' << text << '"';
}

TEST(Conversions, ReadsTheValueOfANumericText) {
    EXPECT_DOUBLE_EQ(NumericValue("12"), 12.0);
    EXPECT_DOUBLE_EQ(NumericValue(" -2.5 "), -2.5);
    EXPECT_DOUBLE_EQ(NumericValue(".125"), 0.125);
    EXPECT_DOUBLE_EQ(NumericValue("1e4"), 10000.0);
    // 9e999 is a valid number beyond a double's largest, about 1.8e308, so it reads as infinity.
    // Text that is not numeric reads as 0, the same as a true zero, so only IsNumeric tells those
    // apart.
    EXPECT_TRUE(std::isinf(NumericValue("9e999")));
    EXPECT_EQ(NumericValue("1e-999"), 0.0);
    EXPECT_EQ(NumericValue("abc"), 0.0);
}

// Out of a double's range, the value's size decides: where the first
// non-zero digit stands, not whether the exponent has a minus sign.
TEST(Conversions, OutOfRangeGoesToZeroOrInfinityByMagnitude) {
    // 400 zeros carry a digit past either end of a double's range, so the exponent alone can't
    // settle the result.
    const std::string zeros(400, '0');
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string text;
        double value;
    };
    // In "0.", 400 zeros and "1e500" the 1 stands at 10^-401, and the exponent lifts it to 10^99,
    // well in range. "1", 400 zeros and "e-10" is 10^390, infinite despite its minus sign. Zeros
    // compare equal whatever their sign, so the sign of "-0." is not checked.
    const Case cases[] = {
        {"0." + zeros + "1", 0.0},
        {"-0." + zeros + "1", 0.0},
        {"1" + zeros + "e-10", inf},
        {"-1" + zeros + "e-10", -inf},
        {"1" + zeros, inf},
        {"0." + zeros + "1e500", 1e99},
        {"0." + zeros + "1e300", 1e-101},
        {"1e99999999999999999999999", inf},
        {"1e-99999999999999999999999", 0.0},
        {"0.1e-99999999999999999999999", 0.0},
        {"1" + zeros + "e-400", 1.0},
        // An exponent of three digits that leaves the value far above range.
        {"1" + std::string(500, '0') + "e-100", inf},
    };
    // Both in-range values are read correctly rounded, so exactly.
    for (const Case& c : cases)
        EXPECT_EQ(NumericValue(c.text), c.value)
            << c.text.substr(0, 12) << "... (" << c.text.size() << " characters)";
}

TEST(Conversions, RoundsHalfToEvenWithinThirtyTwoBits) {
    struct Case {
        double value;
        std::int32_t whole;
    };
    // Ties go to the even neighbour: 1.5 and 2.5 both give 2, and 0.5 gives 0. Values past 32 bits
    // stop at the nearest limit, and NaN gives 0.
    const Case cases[] = {
        {1.5, 2},
        {2.5, 2},
        {-2.5, -2},
        {0.4, 0},
        {0.5, 0},
        {1.6, 2},
        {4000, 4000},
        {1e99, std::numeric_limits<std::int32_t>::max()},
        {-1e99, std::numeric_limits<std::int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEvenToInt32(c.value), c.whole) << c.value;
}

TEST(Conversions, ClampsToTheRangeOfAFloat) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        double value;
        float single;
    };
    // Finite values too large for a float stop at its largest value, 9e99 for one, while true
    // infinities stay infinite.
    const Case cases[] = {
        {2.5, 2.5f},        {-9999, -9999.0f},      {0.1, 0.1f},
        {1e38, 1e38f},      {kLargest, kLargest},   {9e99, kLargest},
        {-9e99, -kLargest}, {kInfinity, kInfinity}, {-kInfinity, -kInfinity},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampedSingle(c.value), c.single) << c.value;
    // NaN is unequal even to itself, so it can't be a row of the table above.
    EXPECT_TRUE(std::isnan(ClampedSingle(std::nan(""))));
}

TEST(Conversions, WritesWholeNumbersAsDigits) {
    EXPECT_EQ(DecimalText(1), "1");
    EXPECT_EQ(DecimalText(9999), "9999");
    EXPECT_EQ(DecimalText(-7), "-7");
}

} // namespace
} // namespace vaskerel
