// SPDX-License-Identifier: MIT

#include "cli/cli.h"

#include "cli/generate.h"
#include "cli/secure.h"
#include "core/generator/ruledraw.h"
#include "core/version.h"

#include <iterator>
#include <new>
#include <stdexcept>

namespace vaskerel::cli {

namespace {

// Turns the command line into an exit status in two steps: ParseArguments picks a parser by the
// first word and gets an Invocation, then RunInvocation acts on it. Both steps run inside Run's
// try block, so running out of memory while parsing ends the same way as while drawing. A command
// line that cannot be taken is not an exception but an Invocation with Action::Refuse, which
// carries its own message.
constexpr OptionSpec kMainOptions[] = {kHelpOption, kVersionOption};

// Used here for the help text alone: ParseArguments compares --help and --version itself, so an
// option added to this table needs a branch there too.
constexpr CommandSyntax kMainSyntax{
    "",
    false,
    "Usage: vaskerel-cli COMMAND [OPTION]...\n"
    "Make random passwords, or secure your own, as the Vaskerel windows do.\n"
    "\n"
    "Commands:\n"
    "  generate [LENGTH] [-n COUNT]  print COUNT random passwords of LENGTH characters\n"
    "  secure [OPTION]...            add random characters to the password read from\n"
    "                                standard input\n"
    "\n"
    "Options:\n",
    kMainOptions,
    std::size(kMainOptions),
    17,
    "\n"
    "Run 'vaskerel-cli COMMAND --help' for the options of a command.\n"
    "Exit status: 0 success, 1 empty password, 2 usage error, 3 input, output or\n"
    "memory error.\n",
    false};

constexpr const char* kOutOfMemory = "out of memory";

// Command::None leaves the switch for the program's own help. With no default label, a compiler
// can warn when a new Command is not handled.
const CommandSyntax& SyntaxOf(Command command) {
    switch (command) {
    case Command::Generate:
        return GenerateSyntax();
    case Command::Secure:
        return SecureSyntax();
    case Command::None:
        break;
    }
    return kMainSyntax;
}

// Help and version text end through Finish like any other output, so a full disk turns their
// success into kInputOutput.
[[nodiscard]] int RunInvocation(const Invocation& invocation, Streams& streams,
                                const Randomness& randomness) {
    switch (invocation.action) {
    case Action::Help:
        streams.out.Write(HelpText(SyntaxOf(invocation.command)));
        return Finish(streams, ExitStatus::kSuccess);
    case Action::Version:
        streams.out.Write(std::string(kProgramName) + " (" + kPackageName + ") " + kPackageVersion +
                          "\n");
        return Finish(streams, ExitStatus::kSuccess);
    case Action::Generate:
        return RunGenerate(invocation, streams, randomness.bytes);
    case Action::Secure:
        // The whole table is drawn as the window draws it; any other
        // alphabet, uniformly from the random bytes.
        return RunSecure(invocation, streams,
                         invocation.alphabet.wholeTable
                             ? randomness.draw
                             : RuleDrawOperation(invocation.alphabet, randomness.bytes));
    case Action::Refuse:
        break;
    }
    // A refusal has put nothing on standard output, so it returns without Finish.
    ErrorLine(streams.err, invocation.error);
    return ExitStatus::kUsage;
}

} // namespace

Invocation ParseArguments(const std::vector<std::string>& arguments) {
    // Must come first, since front() on an empty vector is undefined.
    if (arguments.empty())
        return Refused(Command::None,
                       "missing command (generate or secure); try 'vaskerel-cli --help'");
    const std::string& first = arguments.front();
    // For "generate 20 -n 3" the command's parser gets "20", "-n" and "3".
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (first == "generate")
        return ParseGenerate(rest);
    if (first == "secure")
        return ParseSecure(rest);
    // A new Invocation already holds Action::Help and Command::None, so --help returns it
    // untouched. Words after --help or --version are not looked at.
    Invocation invocation;
    if (first == "--help")
        return invocation;
    if (first == "--version") {
        invocation.action = Action::Version;
        return invocation;
    }
    // Not repeated: it could be a password typed in the wrong place.
    return Refused(Command::None,
                   "unknown command; the commands are generate and secure (see 'vaskerel-cli "
                   "--help')");
}

int Run(const std::vector<std::string>& arguments, Streams& streams, const Randomness& randomness) {
    try {
        // The Invocation is a temporary of this statement, so unwinding destroys it before a
        // handler writes its line.
        return RunInvocation(ParseArguments(arguments), streams, randomness);
    } catch (const std::bad_alloc&) {
        // Everything the run held is freed (and wiped) by now.
        ErrorLine(streams.err, kOutOfMemory);
        return ExitStatus::kInputOutput;
    } catch (const std::length_error&) {
        // A text longer than one string can hold (on a 32-bit system, an
        // input of 1 GiB): no memory would take it either.
        ErrorLine(streams.err, kOutOfMemory);
        return ExitStatus::kInputOutput;
    }
}

} // namespace vaskerel::cli
