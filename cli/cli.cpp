// SPDX-License-Identifier: MIT

#include "cli/cli.h"

#include "core/generator/bulkdraw.h"
#include "core/messagebox.h"
#include "core/securer/securingrun.h"
#include "core/securer/securityreport.h"
#include "core/terminaltext.h"
#include "core/textslot.h"
#include "core/version.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace vaskerel::cli {

namespace {

// What an entry of a command's option table stands for.
enum class OptionId { Operand, Help, Version, Number, Side, Report, IfSecure };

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

constexpr OptionSpec kHelpOption{OptionId::Help, "--help", "", "", "show this help and exit"};
constexpr OptionSpec kVersionOption{OptionId::Version, "--version", "", "",
                                    "show the version and exit"};

// A command's options and the help printed from them.
struct CommandSyntax {
    std::string_view name; // how its messages start: "generate: "
    // What an unknown option is told; empty to name the option itself.
    std::string_view unknownOption;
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

constexpr OptionSpec kMainOptions[] = {kHelpOption, kVersionOption};

constexpr CommandSyntax kMainSyntax{
    "",
    "",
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

constexpr OptionSpec kGenerateOptions[] = {
    {OptionId::Operand, "", "", "LENGTH", "characters in each password, 1 to 9999 (default 16)"},
    {OptionId::Number, "--number", "-n", "COUNT",
     "how many passwords (default 1), from 1 to\n9223372036854775807 (2^63 - 1)"},
    kHelpOption,
    kVersionOption,
};

constexpr CommandSyntax kGenerateSyntax{
    "generate: ",
    "",
    "Usage: vaskerel-cli generate [LENGTH] [-n COUNT]\n"
    "Print COUNT random passwords, one a line, each LENGTH characters long.\n"
    "Every character is one draw from the system's cryptographic random source\n"
    "and one character of the suite's table (letters, digits and 30 symbols).\n"
    "\n",
    kGenerateOptions,
    std::size(kGenerateOptions),
    24,
    "",
    true};

constexpr OptionSpec kSecureOptions[] = {
    {OptionId::Side, "--side", "", "SIDE", "left, right or both (default both)"},
    {OptionId::Report, "--report", "", "", "print the security report after the secured text"},
    {OptionId::IfSecure, "--if-secure", "", "WHAT",
     "for a password that already holds a digit or a\n"
     "symbol: go-on secures it anyway (default), stop\n"
     "prints an empty line in place of the secured text"},
    kHelpOption,
    kVersionOption,
};

// No message of secure repeats an argument: any of them could be the password
// typed in the wrong place.
constexpr CommandSyntax kSecureSyntax{
    "secure: ",
    "unknown option; the options are --side, --report and --if-secure",
    "Usage: vaskerel-cli secure [--side left|right|both] [--report]\n"
    "                           [--if-secure go-on|stop]\n"
    "Read a password from standard input (all of it, less one final line feed)\n"
    "and print it on one line with the characters of three random draws added\n"
    "on the chosen side, or on each side. At a terminal, ask for it with a\n"
    "prompt and read one line without echo.\n"
    "\n",
    kSecureOptions,
    std::size(kSecureOptions),
    25,
    "\n"
    "The password is never taken from an argument: the arguments of a command\n"
    "are visible to every user of the machine.\n",
    false};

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
        for (std::size_t lineStart = 0; lineStart <= option.help.size();) {
            const std::size_t lineEnd =
                std::min(option.help.find('\n', lineStart), option.help.size());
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

constexpr const char* kOutOfMemory = "out of memory";

Invocation Refused(Command command, std::string error) {
    Invocation invocation;
    invocation.action = Action::Refuse;
    invocation.command = command;
    invocation.error = std::move(error);
    return invocation;
}

// One argument of a command, as its table reads it.
struct Argument {
    const OptionSpec* option = nullptr; // nullptr for an operand or an unknown option
    bool unknown = false;               // an option that the table does not name
    bool valueMissing = false;          // the option's value was the missing last argument
    std::string text;                   // the argument as given; an operand itself
    std::string value;                  // the option's value
};

bool LooksLikeOption(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Reads a command's arguments in order against its table and hands each one
// to `visit`. "--" ends the options. An option that takes a value takes it as
// "--name VALUE" or "--name=VALUE", and with a short name also as "-n VALUE"
// and "-nVALUE"; an option without a value matches its exact name alone.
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
        if (!optionsEnded && LooksLikeOption(argument.text)) {
            for (const OptionSpec& option : syntax) {
                if (option.id == OptionId::Operand)
                    continue;
                const std::string& text = argument.text;
                const bool takesValue = !option.valueName.empty();
                const bool exact = text == option.longName ||
                                   (!option.shortName.empty() && text == option.shortName);
                if (exact) {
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
                } else if (takesValue && !option.shortName.empty() &&
                           text.size() > option.shortName.size() &&
                           StartsWith(text, option.shortName)) {
                    argument.option = &option;
                    argument.value = text.substr(option.shortName.size());
                }
                if (argument.option != nullptr)
                    break;
            }
            const bool negativeNumber = argument.text[1] >= '0' && argument.text[1] <= '9';
            argument.unknown = argument.option == nullptr &&
                               !(syntax.negativeNumbersAreOperands && negativeNumber);
        }
        visit(argument);
    }
}

// What a command's own options and operands say: the problem with this
// argument, or nothing.
using TakeArgument = std::function<std::string(const Argument&)>;

// Reads a command's arguments: help, version, an unknown option and a
// missing value alike for every command, the rest through `take`. Help or
// version wins over everything else; then the first problem refuses the
// command; else `invocation`, as `take` set it, goes on.
Invocation ParseCommand(const std::vector<std::string>& arguments, const CommandSyntax& syntax,
                        Invocation& invocation, const TakeArgument& take) {
    bool help = false;
    bool version = false;
    std::string error;
    ReadArguments(arguments, syntax, [&](const Argument& argument) {
        std::string problem;
        if (argument.unknown) {
            problem = syntax.unknownOption.empty()
                          ? "unknown option '" + EscapedForTerminal(argument.text) + "'"
                          : std::string(syntax.unknownOption);
        } else if (argument.option != nullptr && argument.option->id == OptionId::Help) {
            help = true;
        } else if (argument.option != nullptr && argument.option->id == OptionId::Version) {
            version = true;
        } else if (argument.valueMissing) {
            // The option as typed: it matched a name of the table exactly.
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

Invocation ParseGenerate(const std::vector<std::string>& arguments) {
    Invocation invocation;
    invocation.action = Action::Generate;
    invocation.command = Command::Generate;
    std::vector<std::string> operands;
    std::optional<std::string> countText;
    invocation =
        ParseCommand(arguments, kGenerateSyntax, invocation, [&](const Argument& argument) {
            if (argument.option == nullptr)
                operands.push_back(argument.text);
            else if (argument.option->id == OptionId::Number)
                countText = argument.value;
            return std::string();
        });
    if (invocation.action != Action::Generate)
        return invocation;
    if (operands.size() > 1)
        return Refused(Command::Generate, "generate: too many arguments: it takes one LENGTH");
    if (!operands.empty()) {
        const std::optional<std::int64_t> length = ParseWholeNumber(operands.front(), kMaxLength);
        if (!length)
            return Refused(Command::Generate, "generate: invalid length '" +
                                                  EscapedForTerminal(operands.front()) +
                                                  "': a whole number from 1 to 9999");
        invocation.length = static_cast<int>(*length);
    }
    if (countText) {
        const std::optional<std::int64_t> count = ParseWholeNumber(*countText, kMaxCount);
        if (!count)
            return Refused(Command::Generate,
                           "generate: invalid count '" + EscapedForTerminal(*countText) +
                               "': a whole number from 1 to " + std::to_string(kMaxCount));
        invocation.count = *count;
    }
    return invocation;
}

Invocation ParseSecure(const std::vector<std::string>& arguments) {
    Invocation invocation;
    invocation.action = Action::Secure;
    invocation.command = Command::Secure;
    return ParseCommand(arguments, kSecureSyntax, invocation, [&](const Argument& argument) {
        if (argument.option == nullptr)
            return std::string("the password is read from standard input, never from an "
                               "argument (arguments are visible to every user of the machine)");
        switch (argument.option->id) {
        case OptionId::Report:
            invocation.report = true;
            break;
        case OptionId::Side:
            if (argument.value == "left")
                invocation.side = SideMode::Left;
            else if (argument.value == "right")
                invocation.side = SideMode::Right;
            else if (argument.value == "both")
                invocation.side = SideMode::Both;
            else
                return std::string("--side takes left, right or both");
            break;
        case OptionId::IfSecure:
            if (argument.value == "go-on")
                invocation.ifSecure = IfSecure::GoOn;
            else if (argument.value == "stop")
                invocation.ifSecure = IfSecure::Stop;
            else
                return std::string("--if-secure takes go-on or stop");
            break;
        default:
            break;
        }
        return std::string();
    });
}

// The securing run's box: it keeps its text in a buffer sized for the result
// beforehand, so appending copies only the piece and the buffer never moves;
// it wipes the text when it goes.
class StringSlot final : public TextSlot {
public:
    explicit StringSlot(std::size_t expected) { m_text.reserve(expected); }
    ~StringSlot() override { Wipe(m_text); }
    StringSlot(const StringSlot&) = delete;
    StringSlot& operator=(const StringSlot&) = delete;

    std::string Text() const override { return m_text; }
    void SetText(const std::string& text) override {
        Wipe(m_text);
        m_text.append(text);
    }
    void Append(const std::string& piece) override { m_text.append(piece); }
    const std::string& View() const { return m_text; }

private:
    std::string m_text;
};

void ErrorLine(Output& err, const std::string& message) {
    err.Write(kProgramName);
    err.Write(": ");
    err.Write(message);
    err.Put('\n');
}

// Flushes standard output and tells why it failed, if it did. A reader that
// went away (a closed pipe) is no news to anyone, so that ends quietly.
int Finish(Streams& streams, int status) {
    if (streams.out.Flush())
        return status;
    if (streams.out.Error() != EPIPE)
        ErrorLine(streams.err, std::string("cannot write standard output: ") +
                                   std::strerror(streams.out.Error()));
    return ExitStatus::kInputOutput;
}

// Spreads `lines` passwords of `length` characters, drawn one after another
// at the start of `text`, to one a line, each ending with a line feed.
void BreakIntoLines(char* text, std::uint64_t lines, std::size_t length) {
    for (std::uint64_t line = lines; line-- > 0;) {
        char* const to = text + line * (length + 1);
        std::memmove(to, text + line * length, length);
        to[length] = '\n';
    }
}

// Draws the passwords straight into the output's buffer, filling it whole
// every time: whole lines where they fit, and a line that does not fit is
// carried on in the next buffer.
int RunGenerate(const Invocation& invocation, Streams& streams, const RandomSource& bytes) {
    BulkDraw draw(bytes);
    const auto length = static_cast<std::size_t>(invocation.length);
    auto linesLeft = static_cast<std::uint64_t>(invocation.count);
    std::size_t column = 0; // characters of the current line already written
    while (linesLeft > 0 && !streams.out.Failed()) {
        char* const room = streams.out.Claim();
        const std::size_t size = streams.out.Room();
        std::size_t used = 0;
        if (column > 0) {
            const std::size_t rest = std::min(length - column, size);
            draw.Fill(room, rest);
            used = rest;
            column += rest;
            if (column == length && used < size) {
                room[used++] = '\n';
                column = 0;
                --linesLeft;
            }
        }
        if (column == 0) {
            const std::uint64_t lines =
                std::min<std::uint64_t>((size - used) / (length + 1), linesLeft);
            draw.Fill(room + used, lines * length);
            BreakIntoLines(room + used, lines, length);
            used += lines * (length + 1);
            linesLeft -= lines;
            if (linesLeft > 0 && used < size) {
                column = std::min(length, size - used);
                draw.Fill(room + used, column);
                used += column;
            }
        }
        streams.out.Commit(used);
    }
    return Finish(streams, ExitStatus::kSuccess);
}

int RunSecure(const Invocation& invocation, Streams& streams, const DrawOperation& draw) {
    std::string password;
    if (const int error = streams.readInput(password); error != 0) {
        // The prompt's own refusals say what was wrong with the line; the C
        // library's texts for them differ from system to system.
        std::string line;
        if (error == EMSGSIZE)
            line = "password too long for a terminal; pipe it in instead";
        else if (error == EILSEQ)
            line = "cannot read standard input: the line holds an unpaired surrogate";
        else
            line = std::string("cannot read standard input: ") + std::strerror(error);
        ErrorLine(streams.err, line);
        return ExitStatus::kInputOutput;
    }
    if (!password.empty() && password.back() == '\n')
        password.pop_back();

    // The window's two message boxes: the refusal of an empty password is
    // its message on standard error; the question is answered by --if-secure.
    bool refused = false;
    const MessageBoxOperation messageBox = [&](const std::string& prompt, MessageBoxButtons buttons,
                                               const std::string&) {
        if (buttons == MessageBoxButtons::YesNoQuestion)
            return invocation.ifSecure == IfSecure::GoOn ? MessageBoxAnswer::Yes
                                                         : MessageBoxAnswer::No;
        ErrorLine(streams.err, prompt);
        refused = true;
        return MessageBoxAnswer::Ok;
    };

    StringSlot secured(password.size() + 6);
    SecuringRun(password, invocation.side, secured, messageBox, draw);
    if (refused) {
        Wipe(password);
        return ExitStatus::kRefused;
    }
    streams.out.Write(secured.View());
    streams.out.Put('\n');
    if (invocation.report) {
        // Written piece by piece: the report quotes both texts, and joining
        // it first would take as much memory again as the two together.
        const std::vector<ReportParagraph> paragraphs =
            SecurityReportParagraphs(password, secured.View());
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                streams.out.Write(ReportTexts::kParagraphBreak);
            for (const std::string_view piece : paragraphs[i])
                streams.out.Write(piece);
        }
        streams.out.Put('\n');
    }
    Wipe(password);
    return Finish(streams, ExitStatus::kSuccess);
}

int RunInvocation(const Invocation& invocation, Streams& streams, const Randomness& randomness) {
    switch (invocation.action) {
    case Action::Help:
        streams.out.Write(HelpText(invocation.command == Command::Generate ? kGenerateSyntax
                                   : invocation.command == Command::Secure ? kSecureSyntax
                                                                           : kMainSyntax));
        return Finish(streams, ExitStatus::kSuccess);
    case Action::Version:
        streams.out.Write(std::string(kProgramName) + " (" + kPackageName + ") " + kPackageVersion +
                          "\n");
        return Finish(streams, ExitStatus::kSuccess);
    case Action::Generate:
        return RunGenerate(invocation, streams, randomness.bytes);
    case Action::Secure:
        return RunSecure(invocation, streams, randomness.draw);
    case Action::Refuse:
        break;
    }
    ErrorLine(streams.err, invocation.error);
    return ExitStatus::kUsage;
}

} // namespace

std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t max) {
    // Digits alone: an unsigned from_chars takes no sign, space or point, and
    // reports a value too large for it however long the text.
    std::uint64_t value = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc() || end != last || value < 1 || value > static_cast<std::uint64_t>(max))
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

Invocation ParseArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return Refused(Command::None,
                       "missing command (generate or secure); try 'vaskerel-cli --help'");
    const std::string& first = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (first == "generate")
        return ParseGenerate(rest);
    if (first == "secure")
        return ParseSecure(rest);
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
