// SPDX-License-Identifier: MIT

#pragma once

// What the part of the hardening that every system shares
// (processhardening.cpp) asks of each system's file.

#include <string>

namespace vaskerel {

// HardenProcess, and why it failed, in the system's words ("unknown reason"
// when it gives none); empty when it took effect.
[[nodiscard]] std::string HardeningFailure();

} // namespace vaskerel
