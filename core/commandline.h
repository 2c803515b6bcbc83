// SPDX-License-Identifier: MIT

#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vaskerel {

// What the program's command line asks for. The windows read no command line:
// the only options are the conventions of every program on the system.
enum class CommandAction { RunSuite, PrintHelp, PrintVersion, Refuse };

struct CommandLine {
    CommandAction action = CommandAction::RunSuite;
    // For Refuse: the offending argument, named in the one-line complaint.
    std::string offending;
    bool offendingIsOption = false;
};

// Reads the arguments after the program's name. No argument runs the suite;
// "-h"/"--help" and "--version" print and end; "--" ends the options; any
// other option or any other argument is refused.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Carries out a command line that does not run the suite: prints to out or err
// and returns the exit status (0 after help or version, 1 when out could not
// take them, 2 for a refusal).
// Returns nothing for RunSuite.
[[nodiscard]] std::optional<int> FinishCommandLine(const CommandLine& command, std::ostream& out,
                                                   std::ostream& err);

// The usage text that --help prints.
std::string UsageText();

} // namespace vaskerel
