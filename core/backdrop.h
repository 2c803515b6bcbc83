// SPDX-License-Identifier: MIT

#pragma once

#include <vector>

namespace vaskerel {

// One filled rectangle of the banded backdrop: two opposite corners in client
// pixels (both inclusive) and its colour.
struct BackdropBand {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct BackdropPlan {
    int step = 0;                    // rows between the tops of consecutive bands
    std::vector<BackdropBand> bands; // in painting order, top to bottom
};

// The bands that cover a client area of width x height pixels: flat pink
// down to about half the height, then fading evenly to red-orange at the
// bottom row. Each band reaches far below the next band's top, so what stays
// visible of a band is a strip of `step` rows. A client area lower than 95
// pixels uses a step of 1; one without height gets no bands.
//
// The sizes are single-precision numbers, as the window reports its client
// area, and the plan rounds them itself (a half to the even neighbour): the
// band step, the reach and the blue ramp all follow from the rounded height,
// so the rounding lives here, once, beside the arithmetic that depends on it,
// and a caller passes the window's sizes unchanged.
BackdropPlan PlanBackdrop(float width, float height);

} // namespace vaskerel
