// SPDX-License-Identifier: MIT

#include "shell/backdrop.h"

#include "shell/conversions.h"

#include <algorithm>
#include <cstdint>

namespace vaskerel {

namespace {

constexpr int kBandsPerHeight = 95;
constexpr int kReachDivisor = 16;
constexpr int kBlueStart = 535;
constexpr int kRed = 267;
constexpr int kGreen = 55;
constexpr int kComponentMax = 255;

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
