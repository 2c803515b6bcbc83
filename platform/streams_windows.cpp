// SPDX-License-Identifier: MIT

#include "common/utf8.h"
#include "platform/console_windows.h"
#include "platform/streams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <string_view>
#include <vector>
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

} // namespace

std::ptrdiff_t WriteUtf8ToConsole(const ConsoleWrite& write, const char* bytes, std::size_t size) {
    std::size_t whole = WholeCharacters(bytes, std::min<std::size_t>(size, 16 * 1024));
    if (whole == 0)
        whole = std::min<std::size_t>(size, 16 * 1024); // a lone cut-off character
    // The text in UTF-16, and for each of its units the byte at which its
    // character starts, so that a short write maps back to whole characters.
    std::wstring text;
    text.reserve(whole);
    std::vector<std::size_t> starts;
    starts.reserve(whole);
    // A byte that begins no valid UTF-8 sequence is one U+FFFD of its own.
    const std::string_view view(bytes, whole);
    for (std::size_t at = 0; at < whole;) {
        const std::size_t sequence = Utf8SequenceLength(view, at);
        const std::size_t length = sequence != 0 ? sequence : 1;
        const char32_t code = sequence != 0 ? Utf8CodePoint(view.substr(at, length)) : 0xFFFD;
        if (code >= 0x10000) {
            text.push_back(static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10)));
            text.push_back(static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            starts.insert(starts.end(), 2, at);
        } else {
            text.push_back(static_cast<wchar_t>(code));
            starts.push_back(at);
        }
        at += length;
    }
    std::size_t done = 0; // units written
    while (done < text.size()) {
        const DWORD asked = static_cast<DWORD>(text.size() - done);
        DWORD written = 0;
        if (!write(text.data() + done, asked, written) || written == 0)
            break;
        done += std::min(written, asked);
    }
    SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
    // The characters written, a pair cut after its first unit among them:
    // that unit is on the console, and the caller, who counts bytes, would
    // otherwise send it again with the rest.
    while (done > 0 && done < text.size() && starts[done] == starts[done - 1])
        ++done;
    if (done == text.size())
        return static_cast<std::ptrdiff_t>(whole);
    const std::size_t taken = starts[done];
    if (taken == 0) {
        errno = EIO;
        return -1;
    }
    return static_cast<std::ptrdiff_t>(taken);
}

namespace {

// A console shows text, not bytes: the UTF-8 text as UTF-16 through
// WriteConsoleW, whatever the console's code page.
std::ptrdiff_t WriteToConsole(HANDLE console, const char* bytes, std::size_t size) {
    return WriteUtf8ToConsole(
        [console](const wchar_t* text, DWORD length, DWORD& written) {
            return WriteConsoleW(console, text, length, &written, nullptr) != 0;
        },
        bytes, size);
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

namespace {

// The handle behind `fd`, or INVALID_HANDLE_VALUE with errno EBADF.
HANDLE StreamHandle(int fd) {
    const HANDLE handle = HandleOf(fd);
    if (handle == INVALID_HANDLE_VALUE)
        errno = EBADF;
    return handle;
}

// How much of `size` one call of ReadFile or WriteFile takes: at most 1 GiB,
// well inside the DWORD that counts it.
DWORD Piece(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
}

} // namespace

// ReadFile on the stream's handle, as WriteSome writes: a pipe whose writing
// end has closed is the end of the input, as the C runtime's read has it.
// Windows has no O_NONBLOCK: ReadFile waits on a pipe, a file or the null
// device. Only a pipe that its owner switched to the outdated PIPE_NOWAIT
// mode does not wait; empty, it is EAGAIN here, and not waited for.
std::ptrdiff_t ReadSome(int fd, char* buffer, std::size_t size) {
    const HANDLE handle = StreamHandle(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    DWORD got = 0;
    if (ReadFile(handle, buffer, Piece(size), &got, nullptr) != 0)
        return static_cast<std::ptrdiff_t>(got);
    switch (GetLastError()) {
    case ERROR_BROKEN_PIPE: // the writing end is closed
    case ERROR_HANDLE_EOF:
        return 0;
    case ERROR_NO_DATA: // an empty pipe in PIPE_NOWAIT mode
        errno = EAGAIN;
        break;
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED: // a handle opened for writing only
        errno = EBADF;
        break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        errno = ENOMEM;
        break;
    default:
        errno = EIO;
        break;
    }
    return -1;
}

// WriteFile on the stream's handle, so that a closed pipe can be told from
// other failures: the C runtime's write reports it as EINVAL.
std::ptrdiff_t WriteSome(int fd, const char* bytes, std::size_t size) {
    const HANDLE handle = StreamHandle(fd);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    if (IsConsole(handle))
        return WriteToConsole(handle, bytes, size);
    DWORD written = 0;
    if (WriteFile(handle, bytes, Piece(size), &written, nullptr) != 0)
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
