// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace vaskerel::cli {

// The prompt that `secure` writes to a terminal.
inline constexpr const char* kPasswordPrompt = "Password: ";

// Reads a password typed at the terminal `fd`: writes kPasswordPrompt to the
// terminal, turns echo off, reads one line as the terminal edits it
// (canonical mode) and ends it on the terminal with a line feed, since the
// user's Enter (or Ctrl+D) is not echoed. The line ends at its line feed,
// which is left out of `text`, or at the end of the input.
//
// The terminal gets its settings back, and loses whatever was typed and not
// read, however the reading ends: the line read, the end of the input, a
// failed read, or a signal. A signal that ends the program (Ctrl+C, Ctrl+\,
// SIGTERM, SIGHUP, SIGUSR1, a real-time one, ...: every one but SIGKILL and
// the faults such as SIGSEGV) ends it once the terminal is restored; one
// that stops it (Ctrl+Z, SIGTSTP, SIGTTIN, SIGTTOU, but not SIGSTOP) stops
// it with echo on, and when it continues the prompt comes again and the
// reading starts over. A signal the program was started ignoring stays
// ignored.
//
// Returns 0; EMSGSIZE for a line as long as the terminal can hold, which may
// have lost its end and is refused (a longer password has to come through a
// pipe); EILSEQ for a line that no UTF-8 text can hold (a terminal that
// hands over UTF-16, as a Windows console does, can give an unpaired
// surrogate), refused rather than changed; ENXIO when the terminal went away
// (hung up, its other side closed) while it asked, whatever had been typed;
// or the errno value of what failed, turning echo off or reading. `text` is
// empty unless 0 is returned.
[[nodiscard]] int ReadPasswordFromTerminal(int fd, std::string& text);

} // namespace vaskerel::cli
