// SPDX-License-Identifier: MIT

#pragma once

#include "cli/command.h"
#include "cli/options.h"

#include <string>
#include <vector>

namespace vaskerel::cli {

// `vaskerel-cli secure`: a password read from standard input, lengthened
// with random characters, and the security report on request.

// Its options, which its parser and its help read.
const CommandSyntax& SecureSyntax();

// Reads the arguments that follow "secure". No message repeats one of
// them: any could be the password typed in the wrong place.
[[nodiscard]] Invocation ParseSecure(const std::vector<std::string>& arguments);

// Reads the password, secures it with `draw` and writes the result.
[[nodiscard]] int RunSecure(const Invocation& invocation, Streams& streams,
                            const DrawOperation& draw);

} // namespace vaskerel::cli
