// SPDX-License-Identifier: MIT

#pragma once

#include "platform/random.h"

#include <cstddef>
#include <functional>

namespace vaskerel {

// Where random bytes come from: the system's source (FillRandom, in
// platform/random.h), or a scripted series in tests.
using RandomSource = std::function<void(unsigned char* bytes, std::size_t size)>;

} // namespace vaskerel
