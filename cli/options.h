// SPDX-License-Identifier: MIT

#pragma once

#include "cli/command.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaskerel::cli {

// The options engine: each command declares its options once, as the rows
// of a table, and that table is read both by the parser (ParseCommand) and
// by the help (HelpText).

// What an entry of a command's option table stands for.
enum class OptionId {
    Operand,
    Help,
    Version,
    Number,
    Side,
    Report,
    IfSecure,
    Lower,
    Upper,
    Digits,
    Symbols,
    Exclude,
    ExcludeSimilar,
    EveryClass,
    Bits,
    Entropy,
};

// One row of a command's option table: how the option is written, whether it
// takes a value, and its help. A row without a long name describes an
// operand; it is listed in the help and matches no argument.
struct OptionSpec {
    OptionId id;
    std::string_view longName;  // "--number"
    std::string_view shortName; // "-n", or empty
    std::string_view valueName; // "COUNT" for an option that takes a value, else empty
    std::string_view help;      // lines joined by line feeds, without the last one
};

// The rows every command's table ends with.
inline constexpr OptionSpec kHelpOption{OptionId::Help, "--help", "", "",
                                        "show this help and exit"};
inline constexpr OptionSpec kVersionOption{OptionId::Version, "--version", "", "",
                                           "show the version and exit"};

// The rows of the options that choose the characters drawn, which generate
// and secure share.
inline constexpr OptionSpec kLowerOption{OptionId::Lower, "--lower", "-l", "",
                                         "lower-case letters (a-z)"};
inline constexpr OptionSpec kUpperOption{OptionId::Upper, "--upper", "-u", "",
                                         "upper-case letters (A-Z)"};
inline constexpr OptionSpec kDigitsOption{OptionId::Digits, "--digits", "-d", "", "digits (0-9)"};
inline constexpr OptionSpec kSymbolsOption{OptionId::Symbols, "--symbols", "-s", "",
                                           "the table's 30 symbols; with none of -l, -u, -d\n"
                                           "and -s, the whole table"};
inline constexpr OptionSpec kExcludeOption{OptionId::Exclude, "--exclude", "-x", "CHARS",
                                           "leave out the characters in CHARS"};
inline constexpr OptionSpec kExcludeSimilarOption{OptionId::ExcludeSimilar, "--exclude-similar", "",
                                                  "", "leave out the look-alikes 0 O o 1 l I |"};

// A command's options and the help printed from them.
struct CommandSyntax {
    std::string_view name; // how its messages start: "generate: "
    // Whether an unknown option is told the command's options rather than
    // named itself (an argument of secure could be the password).
    bool unknownOptionListsOptions;
    std::string_view head; // the usage and what the command does
    const OptionSpec* options;
    std::size_t optionCount;
    std::size_t helpColumn; // where the help texts of the rows start
    std::string_view tail;  // what the help says after the rows
    // "-5" is a length out of range for generate; for secure it is an option.
    bool negativeNumbersAreOperands;

    const OptionSpec* begin() const { return options; }
    const OptionSpec* end() const { return options + optionCount; }
};

// The command's help: its head, a line or more for each row of its table,
// its tail.
std::string HelpText(const CommandSyntax& syntax);

// One argument of a command, as its table reads it.
struct Argument {
    const OptionSpec* option = nullptr; // nullptr for an operand or an unknown option
    bool unknown = false;               // an option that the table does not name
    bool valueMissing = false;          // the option's value was the missing last argument
    std::string text;                   // as given ("-n" in a group); an operand itself
    std::string value;                  // the option's value
};

// What a command's own options and operands say: the problem with this
// argument, or nothing.
using TakeArgument = std::function<std::string(const Argument&)>;

// Reads a command's arguments in order against its table. "--" ends the
// options. An option that takes a value takes it as "--name VALUE" or
// "--name=VALUE", and with a short name also as "-n VALUE" and "-nVALUE";
// an option without a value matches its exact name alone. Short options
// group as getopt groups them: "-lud" is "-l -u -d", and "-ln5" and "-ln 5"
// are "-l -n 5". Help, version, an unknown option and a missing value are
// read alike for every command, the rest through `take`, in order, so that
// a later occurrence of an option overrides an earlier one. Help or version
// wins over everything else; then the first problem refuses the command;
// else `invocation`, as `take` set it, goes on.
[[nodiscard]] Invocation ParseCommand(const std::vector<std::string>& arguments,
                                      const CommandSyntax& syntax, Invocation& invocation,
                                      const TakeArgument& take);

// Takes an option of the rows above into `rule`: a class is added, the
// characters of -x are added to those left out (so "-x ab -x c" leaves out
// all three), and --exclude-similar is set. Returns false for any other
// argument.
[[nodiscard]] bool TakeRuleOption(const Argument& argument, SiteRule& rule);

// An invocation that refuses `command` with `error`.
[[nodiscard]] Invocation Refused(Command command, std::string error);

// A whole number in decimal digits from 1 to `max`, or nothing for any other
// text (a sign, a space, an exponent, a fraction, nothing, or too many digits).
[[nodiscard]] std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t max);

} // namespace vaskerel::cli
