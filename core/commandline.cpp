// SPDX-License-Identifier: MIT

#include "core/commandline.h"

#include "core/terminaltext.h"
#include "core/version.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace vaskerel {

namespace {

// The exit status once the help or version has been written: 0, or 1 with a
// line on err when out did not take it all (a full disk, a closed pipe), as
// every command-line tool reports a failed write. errno, cleared before the
// write, names the cause when the write set it.
[[nodiscard]] int Written(std::ostream& out, std::ostream& err) {
    if (out)
        return 0;
    const int error = errno;
    err << kPackageName << ": cannot write standard output";
    if (error != 0)
        err << ": " << std::strerror(error);
    err << '\n' << std::flush;
    return 1;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        const bool looksLikeOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (looksLikeOption && argument == "--") {
            optionsEnded = true;
            continue;
        }
        CommandAction action = CommandAction::Refuse;
        if (looksLikeOption && (argument == "--help" || argument == "-h"))
            action = CommandAction::PrintHelp;
        else if (looksLikeOption && argument == "--version")
            action = CommandAction::PrintVersion;
        if (action == CommandAction::Refuse) {
            // A wrong argument anywhere refuses the whole line, whatever else it asks.
            return CommandLine{CommandAction::Refuse, argument, looksLikeOption};
        }
        if (result.action == CommandAction::RunSuite)
            result.action = action; // the first request wins
    }
    return result;
}

std::string UsageText() {
    std::string usage = "Usage: ";
    usage += kPackageName;
    usage += " [--help | --version]\n"
             "\n"
             "Vaskerel is a suite of two password tools behind a menu window: Ostrevan\n"
             "generates a random password of 1 to 9999 characters, and Tresmolin lengthens\n"
             "a password you type with random characters on either side or both.\n"
             "Run it with no argument to open the menu window.\n"
             "\n"
             "  -h, --help     print this help and exit\n"
             "      --version  print the name and version and exit\n"
             "\n"
             "Nothing is read from or written to disk, settings or the network.\n"
             "\n"
             "Exit status: 0 on success, 1 when there is no display to show the windows\n"
             "on, 2 when the command line is wrong.\n";
    return usage;
}

std::optional<int> FinishCommandLine(const CommandLine& command, std::ostream& out,
                                     std::ostream& err) {
    errno = 0; // see Written()
    switch (command.action) {
    case CommandAction::RunSuite:
        return std::nullopt;
    case CommandAction::PrintHelp:
        out << UsageText() << std::flush;
        return Written(out, err);
    case CommandAction::PrintVersion:
        out << kPackageName << ' ' << kPackageVersion << '\n' << std::flush;
        return Written(out, err);
    case CommandAction::Refuse:
        break;
    }
    err << kPackageName << ": "
        << (command.offendingIsOption ? "unknown option" : "unexpected argument") << " '"
        << EscapedForTerminal(command.offending) << "' (try '" << kPackageName << " --help')\n"
        << std::flush;
    return 2;
}

} // namespace vaskerel
