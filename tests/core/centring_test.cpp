// SPDX-License-Identifier: MIT

#include "shell/centring.h"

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
}

} // namespace
} // namespace vaskerel
