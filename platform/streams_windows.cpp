// SPDX-License-Identifier: MIT

#include "platform/streams.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace vaskerel {

namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

} // namespace

// The C runtime opens the standard streams in text mode, which turns every
// line feed written into CR LF and ends reading at the first byte 0x1A.
void UseStandardStreamsAsBytes() {
    for (const int fd : {0, 1, 2})
        _setmode(fd, _O_BINARY);
}

// The null device is a character device too, and the C runtime's isatty
// says yes to it; only a console has a console mode.
bool IsTerminal(int fd) {
    const HANDLE handle = HandleOf(fd);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR &&
           GetConsoleMode(handle, &mode) != 0;
}

// WriteFile on the stream's handle, so that a closed pipe can be told from
// other failures: the C runtime's write reports it as EINVAL.
std::ptrdiff_t WriteSome(int fd, const char* bytes, std::size_t size) {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
    DWORD written = 0;
    if (WriteFile(handle, bytes, piece, &written, nullptr) != 0)
        return static_cast<std::ptrdiff_t>(written);
    switch (GetLastError()) {
    case ERROR_NO_DATA:            // the reading end is closed
    case ERROR_BROKEN_PIPE:        // ... or went away meanwhile
    case ERROR_PIPE_NOT_CONNECTED: // ... as Wine, and a named pipe, report it
        errno = EPIPE;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED: // a handle opened for reading only
        errno = EBADF;
        break;
    default:
        errno = EIO;
        break;
    }
    return -1;
}

} // namespace vaskerel
