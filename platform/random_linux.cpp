// SPDX-License-Identifier: MIT

#include "platform/random.h"

#include <cerrno>
#include <cstdlib>
#include <sys/random.h>

namespace vaskerel {

// getrandom(2), looping over short reads and interruptions.
void FillRandom(unsigned char* bytes, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        // Flags of 0 wait until the kernel's source is seeded; if 256 of 400 bytes came, the next
        // pass asks for the remaining 144.
        const ssize_t got = getrandom(bytes + filled, size - filled, 0);
        if (got > 0)
            filled += static_cast<std::size_t>(got);
        else if (got == 0 || errno != EINTR)
            std::abort();
    }
}

} // namespace vaskerel
