// SPDX-License-Identifier: MIT

#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace vaskerel::testing {

// Where two texts first differ: at the shorter one's length if one begins
// the other, npos if they are equal. A long text that differs is reported by
// its position rather than printed whole.
inline std::size_t FirstDifference(const std::string& a, const std::string& b) {
    if (a == b)
        return std::string::npos;
    const std::size_t n = std::min(a.size(), b.size());
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + n, b.begin()).first -
                                    a.begin());
}

} // namespace vaskerel::testing
