// SPDX-License-Identifier: MIT

#pragma once

#include "core/generator/randomsource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>

namespace vaskerel::testing {

// A random source that hands out a fixed series of pseudo-random bytes, the
// same for the same seed, and adds the number of bytes asked for to
// `*asked` when given.
inline RandomSource ScriptedBytes(std::uint32_t seed, std::size_t* asked = nullptr) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine, asked](unsigned char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>((*engine)());
        if (asked != nullptr)
            *asked += size;
    };
}

} // namespace vaskerel::testing
