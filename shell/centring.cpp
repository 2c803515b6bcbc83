// SPDX-License-Identifier: MIT

#include "shell/centring.h"

#include "shell/conversions.h"

namespace vaskerel {

namespace {

// Halves the space left over on each axis; a window larger than the screen gets a negative offset,
// as 800 less 1001 gives -201 and the integer division cuts that to -100.
int HalfOffset(int screenExtent, int windowExtent) {
    const float difference = static_cast<float>(screenExtent) - static_cast<float>(windowExtent);
    return RoundHalfEvenToInt32(difference) / 2;
}

} // namespace

WindowPosition CentredPosition(int screenWidth, int screenHeight, int windowWidth,
                               int windowHeight) {
    WindowPosition position;
    position.left = HalfOffset(screenWidth, windowWidth);
    position.top = HalfOffset(screenHeight, windowHeight);
    return position;
}

} // namespace vaskerel
