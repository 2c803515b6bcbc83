// SPDX-License-Identifier: MIT

#include "platform/streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace vaskerel {

namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

// How many of the `size` bytes form whole UTF-8 characters: a character cut
// off at the end is left for the next write.
std::size_t WholeCharacters(const char* bytes, std::size_t size) {
    std::size_t start = size;
    while (start > 0 && size - start < 4 &&
           (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return size; // no lead byte: not UTF-8, taken as it is
    const auto lead = static_cast<unsigned char>(bytes[start - 1]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 1;
    return size - (start - 1) >= length ? size : start - 1;
}

// A console shows text, not bytes: the UTF-8 text as UTF-16 through
// WriteConsoleW, whatever the console's code page. Returns how many bytes
// were taken, or -1.
std::ptrdiff_t WriteToConsole(HANDLE console, const char* bytes, std::size_t size) {
    std::size_t whole = WholeCharacters(bytes, std::min<std::size_t>(size, 16 * 1024));
    if (whole == 0)
        whole = std::min<std::size_t>(size, 16 * 1024); // a lone cut-off character
    std::wstring text(whole, L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(whole), text.data(),
                                           static_cast<int>(text.size()));
    DWORD written = 0;
    const bool ok = length > 0 && WriteConsoleW(console, text.data(), static_cast<DWORD>(length),
                                                &written, nullptr) != 0;
    SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
    if (!ok) {
        errno = EIO;
        return -1;
    }
    return static_cast<std::ptrdiff_t>(whole);
}

} // namespace

// The C runtime opens the standard streams in text mode, which turns every
// line feed written into CR LF and ends reading at the first byte 0x1A.
void UseStandardStreamsAsBytes() {
    for (const int fd : {0, 1, 2})
        _setmode(fd, _O_BINARY);
}

// A windowed program gets no standard handles from the console it is started
// from; attached to that console (when its parent has one), it opens the C
// streams, through which std::cout and std::cerr write, on it. The console's
// prompt has come back by then, since a console waits for no windowed
// program, so the text follows it; in a pipe or a file (where the handles are
// there already), and from a start menu (no console at all), nothing changes.
void ReachStartingConsole() {
    const auto missing = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool noOutput = missing(STD_OUTPUT_HANDLE);
    const bool noError = missing(STD_ERROR_HANDLE);
    if ((!noOutput && !noError) || AttachConsole(ATTACH_PARENT_PROCESS) == 0)
        return;
    if (noOutput && std::freopen("CONOUT$", "w", stdout) != nullptr)
        std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (noError && std::freopen("CONOUT$", "w", stderr) != nullptr)
        std::setvbuf(stderr, nullptr, _IONBF, 0);
}

// The null device is a character device too, and the C runtime's isatty
// says yes to it; only a console has a console mode.
bool IsTerminal(int fd) {
    const HANDLE handle = HandleOf(fd);
    return handle != INVALID_HANDLE_VALUE && IsConsole(handle);
}

// WriteFile on the stream's handle, so that a closed pipe can be told from
// other failures: the C runtime's write reports it as EINVAL.
std::ptrdiff_t WriteSome(int fd, const char* bytes, std::size_t size) {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    if (IsConsole(handle))
        return WriteToConsole(handle, bytes, size);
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
