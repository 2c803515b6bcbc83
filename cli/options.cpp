// SPDX-License-Identifier: MIT

#include "cli/options.h"

#include "core/terminaltext.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace vaskerel::cli {

namespace {

// Matches a command's arguments against its option table, and prints that same table as help.
// ParseCommand drives the parsing: ReadArguments turns each argument into an Argument and hands it
// at once to ParseCommand's visitor, which settles help, version, unknown options and missing
// values and leaves the rest to the command's own callback. An Argument points at its row of the
// table, so the table must outlive it. A lone "-" counts as an operand here, and the length test
// lets callers read argument[1] without a check of their own.
bool LooksLikeOption(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The row whose short name is "-c", or nullptr.
[[nodiscard]] const OptionSpec* ShortOption(const CommandSyntax& syntax, char c) {
    // A row without a short name cannot match, since its size is 0 and not 2; such options are
    // reached by their long name alone.
    for (const OptionSpec& option : syntax) {
        if (option.id != OptionId::Operand && option.shortName.size() == 2 &&
            option.shortName[1] == c)
            return &option;
    }
    return nullptr;
}

// Reads a group of short options, as getopt does: "-lud" is "-l -u -d", and
// the first of them that takes a value takes the rest of the group
// ("-ln5", "-lx'") or, at its end, the next argument ("-ln 5"). One
// character that is not a short option makes the whole argument unknown.
// Returns the options read, each with its short name as its text, or
// nothing for an unknown one.
[[nodiscard]] std::vector<Argument> ReadGroup(const std::vector<std::string>& arguments,
                                              std::size_t& i, const CommandSyntax& syntax) {
    const std::string& text = arguments[i];
    std::vector<Argument> group;
    for (std::size_t at = 1; at < text.size(); ++at) {
        const OptionSpec* option = ShortOption(syntax, text[at]);
        // Options already read from the group are dropped with it, so "-lq" applies nothing when
        // there is no -q. `i` still stands on the group here, because taking a value ends the
        // loop.
        if (option == nullptr)
            return {};
        Argument argument;
        argument.option = option;
        argument.text = std::string(option->shortName);
        if (!option->valueName.empty()) {
            // In "-ln5" the n is at 2, so the value is the text from 3, "5". In "-ln 5" nothing
            // follows the n, and moving `i`, the caller's own index, keeps "5" from being read
            // again as an operand. The next argument is taken even if it starts with a dash.
            if (at + 1 < text.size())
                argument.value = text.substr(at + 1);
            else if (i + 1 < arguments.size())
                argument.value = arguments[++i];
            else
                argument.valueMissing = true;
            group.push_back(std::move(argument));
            break;
        }
        group.push_back(std::move(argument));
    }
    return group;
}

// Reads the arguments against the table and hands each one to `visit`.
template <typename Visit>
void ReadArguments(const std::vector<std::string>& arguments, const CommandSyntax& syntax,
                   Visit&& visit) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        Argument argument;
        argument.text = arguments[i];
        if (!optionsEnded && argument.text == "--") {
            optionsEnded = true;
            continue;
        }
        // Only an argument whose first letter is a known short option is read as a group. Without
        // a short option "5", "-5" falls through to the test for negative numbers below.
        if (!optionsEnded && LooksLikeOption(argument.text) && argument.text[1] != '-' &&
            ShortOption(syntax, argument.text[1]) != nullptr) {
            std::vector<Argument> group = ReadGroup(arguments, i, syntax);
            if (group.empty()) {
                // The first letter is known, so an empty group means that a later one was not. The
                // whole argument is reported once, and the loop below finds nothing to visit.
                argument.unknown = true;
                visit(argument);
            }
            for (const Argument& option : group)
                visit(option);
            continue;
        }
        if (!optionsEnded && LooksLikeOption(argument.text)) {
            for (const OptionSpec& option : syntax) {
                if (option.id == OptionId::Operand)
                    continue;
                const std::string& text = argument.text;
                const bool takesValue = !option.valueName.empty();
                // The next argument becomes the value even if it is "--" or "--help". For
                // "--number=5" the name is 8 long, so text[8] must be '=' and the value starts at
                // 9. "--number=" gives an empty value, not a missing one, and "--lower=x" matches
                // no row.
                if (text == option.longName) {
                    argument.option = &option;
                    if (takesValue && i + 1 < arguments.size())
                        argument.value = arguments[++i];
                    else
                        argument.valueMissing = takesValue;
                } else if (takesValue && StartsWith(text, option.longName) &&
                           text.size() > option.longName.size() &&
                           text[option.longName.size()] == '=') {
                    argument.option = &option;
                    argument.value = text.substr(option.longName.size() + 1);
                }
                if (argument.option != nullptr)
                    break;
            }
            // Where the table allows it, "-5" stays an operand: its option is null and it is not
            // unknown, so the command's callback judges the number.
            const bool negativeNumber = argument.text[1] >= '0' && argument.text[1] <= '9';
            argument.unknown = argument.option == nullptr &&
                               !(syntax.negativeNumbersAreOperands && negativeNumber);
        }
        visit(argument);
    }
}

// "unknown option; the options are --a, --b and --c": the command's own
// options, from its table.
std::string UnknownOptionListed(const CommandSyntax& syntax) {
    std::vector<std::string_view> names;
    for (const OptionSpec& option : syntax) {
        if (option.id != OptionId::Operand && option.id != OptionId::Help &&
            option.id != OptionId::Version)
            names.push_back(option.longName);
    }
    std::string text = "unknown option; the options are ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

std::string HelpText(const CommandSyntax& syntax) {
    std::string text(syntax.head);
    for (const OptionSpec& option : syntax) {
        std::string row = "  ";
        if (option.id == OptionId::Operand) {
            row += option.valueName;
        } else {
            row += option.shortName.empty() ? std::string("    ")
                                            : std::string(option.shortName) + ", ";
            row += option.longName;
            if (!option.valueName.empty())
                row.append("=").append(option.valueName);
        }
        // Each line of the help starts at the column; a label too long for
        // it keeps two spaces before its help.
        std::size_t column = std::max(syntax.helpColumn, row.size() + 2);
        // The bound is <= so that an empty help still ends its row with a line feed. On the last
        // line find gives npos, which min turns into the size; lineStart then passes the size and
        // the loop ends.
        for (std::size_t lineStart = 0; lineStart <= option.help.size();) {
            const std::size_t lineEnd =
                std::min(option.help.find('\n', lineStart), option.help.size());
            // With a help column of 25, a label of 23 characters just fits, while one of 24 pushes
            // its first help line to 26. Later lines start from an empty row.
            row.resize(column, ' ');
            row.append(option.help.substr(lineStart, lineEnd - lineStart)).append("\n");
            text += row;
            row.clear();
            column = syntax.helpColumn;
            lineStart = lineEnd + 1;
        }
    }
    text += syntax.tail;
    return text;
}

bool TakeRuleOption(const Argument& argument, SiteRule& rule) {
    if (argument.option == nullptr)
        return false;
    switch (argument.option->id) {
    case OptionId::Lower:
        rule.classes[static_cast<std::size_t>(CharacterClass::Lower)] = true;
        return true;
    case OptionId::Upper:
        rule.classes[static_cast<std::size_t>(CharacterClass::Upper)] = true;
        return true;
    case OptionId::Digits:
        rule.classes[static_cast<std::size_t>(CharacterClass::Digits)] = true;
        return true;
    case OptionId::Symbols:
        rule.classes[static_cast<std::size_t>(CharacterClass::Symbols)] = true;
        return true;
    case OptionId::Exclude:
        rule.excluded += argument.value;
        return true;
    case OptionId::ExcludeSimilar:
        rule.excludeSimilar = true;
        return true;
    default:
        return false;
    }
}

Invocation Refused(Command command, std::string error) {
    // A fresh invocation, so that nothing the earlier options set travels with the refusal.
    Invocation invocation;
    invocation.action = Action::Refuse;
    invocation.command = command;
    invocation.error = std::move(error);
    return invocation;
}

Invocation ParseCommand(const std::vector<std::string>& arguments, const CommandSyntax& syntax,
                        Invocation& invocation, const TakeArgument& take) {
    // Help and version are only noted while reading and decided after the last argument, which is
    // how they win over a problem found before them.
    bool help = false;
    bool version = false;
    std::string error;
    ReadArguments(arguments, syntax, [&](const Argument& argument) {
        std::string problem;
        // A missing value is caught before `take` is called, so a command's callback can rely on a
        // value having been given, though it may be empty.
        if (argument.unknown) {
            problem = syntax.unknownOptionListsOptions
                          ? UnknownOptionListed(syntax)
                          : "unknown option '" + EscapedForTerminal(argument.text) + "'";
        } else if (argument.option != nullptr && argument.option->id == OptionId::Help) {
            help = true;
        } else if (argument.option != nullptr && argument.option->id == OptionId::Version) {
            version = true;
        } else if (argument.valueMissing) {
            // The option's name: as typed, or its short name in a group.
            problem = "option '" + argument.text + "' needs a value (" +
                      std::string(argument.option->valueName) + ")";
        } else {
            problem = take(argument);
        }
        if (error.empty() && !problem.empty())
            error = std::string(syntax.name) + problem;
    });
    if (help || version) {
        Invocation asked = invocation;
        asked.action = help ? Action::Help : Action::Version;
        return asked;
    }
    if (!error.empty())
        return Refused(invocation.command, error);
    return invocation;
}

std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t max) {
    // Digits alone: an unsigned from_chars takes no sign, space or point, and
    // reports a value too large for it however long the text.
    std::uint64_t value = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // With a max of 100, "100" passes but "0", "101" and "12x" do not, the last because reading
    // stops at the x. The bound is compared unsigned, so `max` must not be negative; a value
    // within it fits the signed result.
    if (error != std::errc() || end != last || value < 1 || value > static_cast<std::uint64_t>(max))
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

} // namespace vaskerel::cli
