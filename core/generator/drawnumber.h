// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <functional>

namespace vaskerel {

// One draw: a whole number from 1 to 92, and which of the number's entries
// in the character table it falls on. Only number 86 has two entries ("S"
// and "T"); for every other number `entry` is 0.
struct DrawnNumber {
    int number = 1;
    int entry = 0;
};

// The draw that the runs call once per random character. Tests pass a
// scripted one.
using DrawOperation = std::function<DrawnNumber()>;

// The whole part of 92 x r + 1 computed in single precision (the product
// and the sum each rounded to the nearest float), for r in [0, 1): r = 0
// gives 1, r = 1 - 2^-24 gives 92. The same on every processor.
int NumberFromUnit(float r);

// The draw from 32 random bits: the low 24 bits give r = k x 2^-24, the
// next bit picks the entry of a number with two entries.
DrawnNumber DrawFromBits(std::uint32_t bits);

// A fresh draw from the operating system's cryptographic random source.
DrawnNumber DrawNumber();

// The character a draw yields: exactly one for every number from 1 to 92.
char CharacterFor(const DrawnNumber& draw);

} // namespace vaskerel
