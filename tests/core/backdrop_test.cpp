// SPDX-License-Identifier: MIT

#include "core/backdrop.h"

#include <gtest/gtest.h>
#include <map>

namespace vaskerel {
namespace {

// Checks the plan of coloured bands that PlanBackdrop makes for a client area's width and height.
// Bands are placed by a row counter i that runs from 0 to the height in whole steps, and a band's
// top is i - 1, so the tests turn tops back into i before comparing. One test follows a single
// size closely, the next compares step, count, reach and fade over three heights, and the last two
// cover a changed width and very low or empty areas.
int BlueOfBandAt(const BackdropPlan& plan, int i) {
    for (const BackdropBand& band : plan.bands) {
        if (band.top == i - 1)
            return band.blue;
    }
    ADD_FAILURE() << "no band starts at i = " << i;
    return -1;
}

TEST(Backdrop, MenuWindowFollowsTheWorkedExample) {
    const BackdropPlan plan = PlanBackdrop(260, 105);
    // The rows 0 to 105 at step 1, both ends counted, make the 106 bands; at i = 0 the top is -1
    // and the reach of 6 puts the bottom at 6.
    EXPECT_EQ(plan.step, 1);
    ASSERT_EQ(plan.bands.size(), 106u);
    const BackdropBand& first = plan.bands.front();
    EXPECT_EQ(first.left, -1);
    EXPECT_EQ(first.top, -1);
    EXPECT_EQ(first.right, 260);
    EXPECT_EQ(first.bottom, 6);
    // Blue falls from 255 to 0 between i = 55 and i = 105, 5.1 a row. The samples at 80 and 100
    // land on halves, 127.5 and 25.5, so cutting off instead of rounding would give 127 and 25 and
    // fail.
    const std::map<int, int> blues = {{0, 255},  {55, 255}, {56, 250},
                                      {80, 128}, {100, 26}, {105, 0}};
    for (const auto& [i, blue] : blues)
        EXPECT_EQ(BlueOfBandAt(plan, i), blue) << "i = " << i;
    EXPECT_EQ(plan.bands.back().top, 104); // the last band starts on the last row
}

TEST(Backdrop, EachWindowHeightGivesItsBands) {
    struct Case {
        float width, height;
        int step;
        std::size_t bands;
        int reach;
        int firstFadingI, firstFadingBlue;
    };
    const Case cases[] = {
        {260, 105, 1, 106, 6, 56, 250},
        {467, 190, 2, 96, 11, 100, 254},
        {489, 300, 3, 101, 18, 159, 252},
    };
    for (const Case& c : cases) {
        const BackdropPlan plan = PlanBackdrop(c.width, c.height);
        EXPECT_EQ(plan.step, c.step);
        ASSERT_EQ(plan.bands.size(), c.bands);
        // No band has a negative i, so -1 marks that no fading band has been met; only the first
        // band with blue under 255 sets it.
        int firstFading = -1;
        for (const BackdropBand& band : plan.bands) {
            EXPECT_EQ(band.red, 255);
            EXPECT_EQ(band.green, 55);
            EXPECT_EQ(band.bottom - (band.top + 1), c.reach);
            EXPECT_EQ(band.right, static_cast<int>(c.width));
            if (firstFading < 0 && band.blue < 255) {
                firstFading = band.top + 1;
                EXPECT_EQ(band.blue, c.firstFadingBlue);
            }
        }
        EXPECT_EQ(firstFading, c.firstFadingI);
        EXPECT_EQ(plan.bands.back().blue, 0);
        EXPECT_EQ(plan.bands.back().top + 1, static_cast<int>(c.height));
    }
}

TEST(Backdrop, WidthChangesOnlyTheReachOfTheBands) {
    const BackdropPlan narrow = PlanBackdrop(100, 190);
    const BackdropPlan wide = PlanBackdrop(900, 190);
    ASSERT_EQ(narrow.bands.size(), wide.bands.size());
    for (std::size_t k = 0; k < narrow.bands.size(); ++k) {
        EXPECT_EQ(narrow.bands[k].top, wide.bands[k].top);
        EXPECT_EQ(narrow.bands[k].blue, wide.bands[k].blue);
    }
}

TEST(Backdrop, LowClientAreasStillEnd) {
    const BackdropPlan low = PlanBackdrop(200, 40);
    EXPECT_EQ(low.step, 1);
    EXPECT_EQ(low.bands.size(), 41u);
    EXPECT_EQ(low.bands.back().blue, 0);
    // Counting both ends would still give a height of 0 one band; an area without rows must give
    // none.
    EXPECT_TRUE(PlanBackdrop(200, 0).bands.empty());
    EXPECT_TRUE(PlanBackdrop(200, -3).bands.empty());
}

} // namespace
} // namespace vaskerel
