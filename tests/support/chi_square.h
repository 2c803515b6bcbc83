// SPDX-License-Identifier: MIT

#pragma once

#include <cmath>

namespace vaskerel::testing {

// The chance of at least x in a chi-square distribution with `degrees`
// degrees of freedom, in closed form: for an even number, e^(-x/2) times the
// sum of (x/2)^i / i! for i below degrees / 2; for an odd one, erfc(sqrt(x/2))
// and e^(-x/2) sqrt(2x/pi) times the sum of x^i / (1 x 3 x ... x (2i + 1))
// for i below (degrees - 1) / 2.
inline double ChiSquareTail(double x, int degrees) {
    double term = 1;
    double sum = 1;
    if (degrees % 2 == 0) {
        for (int i = 1; i < degrees / 2; ++i) {
            term *= x / 2 / i;
            sum += term;
        }
        return std::exp(-x / 2) * sum;
    }
    for (int i = 1; i < (degrees - 1) / 2; ++i) {
        term *= x / (2 * i + 1);
        sum += term;
    }
    const double series =
        degrees > 1 ? std::exp(-x / 2) * std::sqrt(2 * x / 3.14159265358979323846) * sum : 0;
    return std::erfc(std::sqrt(x / 2)) + series;
}

} // namespace vaskerel::testing
