// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>
#include <QSize>

namespace vaskerel {

// Designs are laid out in twips: 15 to the pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}
constexpr int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// A control's place from its design (left, top, width, height in twips).
constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

constexpr QSize TwipsSize(int width, int height) {
    return {TwipsToPixels(width), TwipsToPixels(height)};
}

} // namespace vaskerel
