// SPDX-License-Identifier: MIT

#pragma once

#include "cli/command.h"
#include "cli/options.h"
#include "cli/output.h"

#include <string>
#include <vector>

namespace vaskerel::cli {

// vaskerel-cli's entry: the command named first picks the parser and the
// run of its own file (cli/generate.cpp, cli/secure.cpp); the options
// engine and the help are cli/options.cpp.

// Reads the arguments that follow the program's name.
[[nodiscard]] Invocation ParseArguments(const std::vector<std::string>& arguments);

// Runs the program on the arguments that follow its name and returns its
// exit status. Passwords go only to `out`; `err` gets one line per failure.
[[nodiscard]] int Run(const std::vector<std::string>& arguments, Streams& streams,
                      const Randomness& randomness = {});

} // namespace vaskerel::cli
