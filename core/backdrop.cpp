// SPDX-License-Identifier: MIT

#include "core/backdrop.h"

#include "core/conversions.h"

#include <algorithm>
#include <cstdint>

namespace vaskerel {

namespace {

constexpr int kBandsPerHeight = 95;
constexpr int kReachDivisor = 16;
// The colour is composed from red 267, green 55 and a blue that falls from
// 535 at the top band to 0 at the bottom one, and composing takes every
// component above 255 as 255. Both numbers above 255 are deliberate: red
// 267 shows as 255 in every band, and blue stays at 255 until the ramp falls
// below it, a little past half the height. That cap is what paints the upper
// half one flat pink and lets only the lower half fade to red-orange; writing
// 255 and a ramp from 255 instead would fade the whole window.
constexpr int kBlueStart = 535;
constexpr int kRed = 267;
constexpr int kGreen = 55;
constexpr int kComponentMax = 255;

// One colour component as composed: anything above 255 is taken as 255.
int Component(int value) {
    return std::min(value, kComponentMax);
}

} // namespace

BackdropPlan PlanBackdrop(float width, float height) {
    BackdropPlan plan;
    const int roundedHeight = RoundHalfEvenToInt32(height);
    const int roundedWidth = RoundHalfEvenToInt32(width);
    // Below 95 rows the step would be 0 and the bands would never advance.
    plan.step = std::max(roundedHeight / kBandsPerHeight, 1);
    if (roundedHeight <= 0)
        return plan; // nothing to divide the blue ramp by: every band is skipped
    const int reach = roundedHeight / kReachDivisor;
    plan.bands.reserve(static_cast<std::size_t>(roundedHeight / plan.step + 1));
    for (int i = 0; i <= roundedHeight; i += plan.step) {
        // The blue value is held as a 16-bit signed number. Since i never
        // passes the height, it lies between 0 and 535 and the cast keeps it
        // unchanged; it states the width the value is kept in. The product
        // is taken in 64 bits because 535 times a row beyond about four
        // million would overflow an int before the division brings it back.
        const auto blue = static_cast<std::int16_t>(
            kBlueStart - (static_cast<std::int64_t>(kBlueStart) * i) / roundedHeight);
        BackdropBand band;
        band.left = -1;
        band.top = i - 1;
        band.right = roundedWidth;
        band.bottom = i + reach;
        band.red = Component(kRed);
        band.green = Component(kGreen);
        band.blue = Component(blue);
        plan.bands.push_back(band);
    }
    return plan;
}

} // namespace vaskerel
