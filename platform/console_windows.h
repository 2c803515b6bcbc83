// SPDX-License-Identifier: MIT

#pragma once

// What the password prompt (terminal_windows.cpp) and the standard streams
// (streams_windows.cpp) make of what a Windows console reads and writes,
// apart from the console calls themselves, which come in as functions: the
// tests feed them what ReadConsoleW, WriteConsoleW and SetConsoleMode may
// return, lone surrogates, short writes and a refused mode among it, which
// a console cannot be made to produce on demand.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <windows.h>

namespace vaskerel {

// The prompt reads a console line into a buffer of this many UTF-16 units
// plus two, for its CR LF. A console's own line editor stops taking keys
// once the reader's buffer is full, so a line of this many units or more
// may have lost its end, and is refused, as at a Linux terminal
// (terminal_posix.cpp); Wine's console takes more and hands it over in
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
[[nodiscard]] int ReadConsoleLine(const ConsoleRead& read, std::string& text);

// The console calls that asking for a password makes: the tests script a
// console that refuses to turn echo off, or that holds keys typed ahead.
struct PromptConsole {
    std::function<bool(DWORD& mode)> getMode;         // GetConsoleMode of the input
    std::function<bool(DWORD mode)> setMode;          // SetConsoleMode of the input
    std::function<void()> flush;                      // FlushConsoleInputBuffer
    ConsoleRead read;                                 // ReadConsoleW
    std::function<void(std::wstring_view text)> show; // the prompt and the line's end
};

// Asks for a password at a console, as ReadPasswordFromTerminal
// (platform/terminal.h) promises: echo off, with the console's own line
// editing and Ctrl+C on; what was typed before the prompt thrown away; the
// prompt shown; one line read (ReadConsoleLine); the line ended on the
// screen; the console's own mode back; and whatever was typed and not read
// (a pasted second line, say) thrown away, which the next program to read
// the console, the shell, would otherwise take. When the console's mode
// cannot be read, or echo cannot be turned off, nothing is shown, read or
// thrown away, and EIO is returned; otherwise what ReadConsoleLine returns.
[[nodiscard]] int AskAtConsole(const PromptConsole& console, std::string& text);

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
[[nodiscard]] std::ptrdiff_t WriteUtf8ToConsole(const ConsoleWrite& write, const char* bytes,
                                                std::size_t size);

} // namespace vaskerel
