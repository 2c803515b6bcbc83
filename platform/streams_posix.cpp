// SPDX-License-Identifier: MIT

#include "platform/streams.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace vaskerel {

// The streams carry bytes already.
void UseStandardStreamsAsBytes() {}

// A program always has the streams its parent gave it.
void ReachStartingConsole() {}

bool IsTerminal(int fd) {
    return isatty(fd) != 0;
}

namespace {

// Calls `transfer` (a read or a write of `fd`) until it does not fail with
// EAGAIN: a descriptor left with O_NONBLOCK by whoever gave it, a parent or
// an event loop, is waited for until it is ready for `events`. A hang-up or
// an error wakes the wait too, and the next call reports it.
template <typename Transfer> std::ptrdiff_t WhenReady(int fd, short events, Transfer&& transfer) {
    for (;;) {
        const std::ptrdiff_t done = transfer();
        if (done >= 0 || errno != EAGAIN) // EWOULDBLOCK is EAGAIN on Linux, the BSDs and macOS
            return done;
        pollfd ready{fd, events, 0};
        if (::poll(&ready, 1, -1) < 0)
            return -1; // EINTR, as a blocking call would have said
    }
}

} // namespace

std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size) {
    return WhenReady(fd, POLLIN, [&] { return ::read(fd, buffer, size); });
}

std::ptrdiff_t WriteSome(int fd, const char* bytes, std::size_t size) {
    return WhenReady(fd, POLLOUT, [&] { return ::write(fd, bytes, size); });
}

} // namespace vaskerel
