// SPDX-License-Identifier: MIT

#pragma once

// What the password prompt (terminal_windows.cpp) and the standard streams
// (streams_windows.cpp) make of what a Windows console reads and writes,
// apart from the console calls themselves, which come in as functions: the
// tests feed them what ReadConsoleW and WriteConsoleW may return, lone
// surrogates and short writes among it, which a console cannot be made to
// produce on demand.

#include <cstddef>
#include <functional>
#include <string>
#include <windows.h>

namespace vaskerel {

// The prompt reads a console line into a buffer of this many UTF-16 units
// plus two, for its CR LF. A console's own line editor stops taking keys
// once the reader's buffer is full, so a line of this many units or more
// may have lost its end, and is refused, as at a Linux terminal
// (terminal_linux.cpp); Wine's console takes more and hands it over in
// pieces, and such a line is refused all the same.
inline constexpr std::size_t kConsoleLineLimit = 4094;

// One ReadConsoleW on a console in line mode: up to `size` units of the line
// into `buffer`, `got` of them. Returns 0 (and `got` 0 at the end of the
// input) or the Windows error code of a failed read.
using ConsoleRead = std::function<DWORD(wchar_t* buffer, DWORD size, DWORD& got)>;

// Reads one line through `read`, piece by piece until its line feed or the
// end of the input, and gives it as UTF-8 in `text`, without its CR LF; a
// line that starts with Ctrl+Z is the end of the input, and empty. Returns
// 0; EMSGSIZE for a line of kConsoleLineLimit units or more, read to its end
// all the same so that nothing of it is left for the next program to read;
// EILSEQ for a line with an unpaired surrogate, which no UTF-8 text can
// hold; or EIO when a read failed. `text` is empty unless 0 is returned, and
// no copy of the line is left behind.
int ReadConsoleLine(const ConsoleRead& read, std::string& text);

// One WriteConsoleW: `length` units of `text`, `written` of them taken.
// Returns whether it succeeded.
using ConsoleWrite = std::function<bool(const wchar_t* text, DWORD length, DWORD& written)>;

// Writes UTF-8 `bytes` through `write` as UTF-16, as write(2) does: up to
// `size` bytes, whole characters only (one cut off at the end is left for
// the next call, a byte that begins no character is shown as U+FFFD), each
// converted unit written however many calls it takes. Returns how many
// bytes were written, or -1 with errno EIO when a call failed or wrote
// nothing before anything was written; a call that fails later gives the
// bytes of the characters written until then, one whose first UTF-16 unit
// went out among them (its second is lost with the console's failure), so
// that no unit is ever sent twice.
std::ptrdiff_t WriteUtf8ToConsole(const ConsoleWrite& write, const char* bytes, std::size_t size);

} // namespace vaskerel
