// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

struct WindowPosition {
    int left = 0;
    int top = 0;
};

// Where a window of outer size windowWidth x windowHeight stands in the
// middle of a screen of screenWidth x screenHeight, all in twips. Each
// difference is taken in single precision, rounded half to even, then halved
// truncating toward zero: a difference of 15 gives 7, one of -15 gives -7.
WindowPosition CentredPosition(int screenWidth, int screenHeight, int windowWidth,
                               int windowHeight);

} // namespace vaskerel
