// SPDX-License-Identifier: MIT

#include "core/centring.h"

#include <gtest/gtest.h>

namespace vaskerel {
namespace {

TEST(Centring, PlacesTheOuterFrameInTheMiddle) {
    struct Case {
        int screenWidth, screenHeight, windowWidth, windowHeight;
        int left, top;
    };
    const Case cases[] = {
        {14400, 10800, 14280, 10740, 60, 30}, // 120 narrower, 60 lower
        {14400, 10800, 14385, 10800, 7, 0},   // an odd difference loses its half twip
        {14400, 10800, 14415, 10815, -7, -7}, // larger than the screen: truncated toward zero
        {28800, 16200, 4020, 2070, 12390, 7065}, {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const WindowPosition p =
            CentredPosition(c.screenWidth, c.screenHeight, c.windowWidth, c.windowHeight);
        EXPECT_EQ(p.left, c.left) << c.screenWidth << " - " << c.windowWidth;
        EXPECT_EQ(p.top, c.top) << c.screenHeight << " - " << c.windowHeight;
    }
}

TEST(Centring, DifferenceIsTakenInSinglePrecisionHalfToEven) {
    // 16777217 is not a single-precision value: it becomes 16777216, halved 8388608.
    EXPECT_EQ(CentredPosition(16777217, 0, 0, 0).left, 8388608);
    // Beyond 2^24 a processor that keeps extra precision would round neither
    // the extents nor the difference: 16777219 is 16777220 in single
    // precision, 33554435 is 33554436, and 2^31 - 1 is 2^31.
    EXPECT_EQ(CentredPosition(16777219, 0, 0, 0).left, 8388610);
    EXPECT_EQ(CentredPosition(33554435, 0, 0, 0).left, 16777218);
    EXPECT_EQ(CentredPosition(0, 0, 0, 2147483647).top, -1073741824);
}

} // namespace
} // namespace vaskerel
