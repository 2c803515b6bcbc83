// SPDX-License-Identifier: MIT

#include "platform/random.h"

#include <algorithm>
#include <cstdlib>
// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

namespace vaskerel {

// BCryptGenRandom with the system's preferred generator, in pieces of at
// most 1 GiB since it takes a 32-bit size.
void FillRandom(unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(size, std::size_t{1} << 30));
        const NTSTATUS status =
            BCryptGenRandom(nullptr, bytes, piece, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (status < 0)
            std::abort();
        bytes += piece;
        size -= piece;
    }
}

// Windows starts every process afresh: there is no fork to forget bits in.
void ForgetInForkedChild(void (*)()) {}

} // namespace vaskerel
