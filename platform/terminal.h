// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace vaskerel::cli {

// The prompt that `secure` writes to a terminal.
inline constexpr const char* kPasswordPrompt = "Password: ";

// Reads a password typed at the terminal `fd`: writes kPasswordPrompt to the
// terminal, turns echo off, reads one line and ends it on the terminal with
// a line feed, since the user's Enter (or Ctrl+D) is not echoed. The line
// ends at its line feed, which is left out of `text`, or at the end of the
// input. The terminal gets its settings back however the reading ends: the
// line read, the end of the input, a failed read, or a signal that ends the
// program (Ctrl+C, Ctrl+\, SIGTERM, SIGHUP); Ctrl+Z stops the program with
// echo on, and echo goes off again when it continues. Returns 0, or the
// errno value of a failed read (and `text` empty).
int ReadPasswordFromTerminal(int fd, std::string& text);

} // namespace vaskerel::cli
