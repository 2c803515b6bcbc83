// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace vaskerel {

// The standard streams' descriptors, the same on every system.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Makes the standard streams carry bytes as they are: no line-end
// translation and no end-of-file byte in either direction. Called first
// thing by a program that reads or writes passwords through them.
void UseStandardStreamsAsBytes();

// Gives a program without standard output and error the console it was
// started from, so that what it prints reaches the person who typed its
// command. A windowed program on Windows (the GUI subsystem) starts without
// them when run from a console; streams that are there (a pipe, a file, the
// console of a console program, and every start on Linux) stay as they are.
void ReachStartingConsole();

// Whether `fd` is a terminal that a person types at: not a file, a pipe or
// the null device.
bool IsTerminal(int fd);

// Reads up to `size` bytes from `fd`, as read(2) does: returns how many were
// read, 0 at the end of the input, or -1 with errno set (EINTR when a
// signal cut the wait short). On POSIX systems a stream that another process
// left non-blocking (O_NONBLOCK) is waited for, not failed with EAGAIN: nothing
// of it is lost. Windows has no such flag for these handles; its file says
// what it does with a pipe that does not wait.
[[nodiscard]] std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size);

// Writes up to `size` bytes to `fd`, as write(2) does: returns how many were
// written, or -1 with errno set (EINTR when a signal cut the wait short). A
// reader that has gone (a closed pipe) is errno EPIPE everywhere. A stream
// left non-blocking is waited for as ReadSome waits for it.
[[nodiscard]] std::ptrdiff_t WriteSome(int fd, const char* bytes, std::size_t size);

} // namespace vaskerel
