// SPDX-License-Identifier: MIT

#pragma once

#include "cli/command.h"
#include "cli/options.h"

#include <string>
#include <vector>

namespace vaskerel::cli {

// `vaskerel-cli generate`: random passwords, one a line.

// Its options, which its parser and its help read.
const CommandSyntax& GenerateSyntax();

// Reads the arguments that follow "generate".
[[nodiscard]] Invocation ParseGenerate(const std::vector<std::string>& arguments);

// Writes the passwords that `invocation` asks for, drawn from `bytes`.
[[nodiscard]] int RunGenerate(const Invocation& invocation, Streams& streams,
                              const RandomSource& bytes);

} // namespace vaskerel::cli
