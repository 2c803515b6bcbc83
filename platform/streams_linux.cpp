// SPDX-License-Identifier: MIT

#include "platform/streams.h"

#include <unistd.h>

namespace vaskerel {

// The streams carry bytes already.
void UseStandardStreamsAsBytes() {}

// A program always has the streams its parent gave it.
void ReachStartingConsole() {}

bool IsTerminal(int fd) {
    return isatty(fd) != 0;
}

std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

std::ptrdiff_t WriteSome(int fd, const char* bytes, std::size_t size) {
    return ::write(fd, bytes, size);
}

} // namespace vaskerel
