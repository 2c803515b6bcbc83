// SPDX-License-Identifier: MIT

#include "cli/cli.h"

#include "generator/generationrun.h"
#include "securer/securingrun.h"
#include "securer/securityreport.h"
#include "shell/messagebox.h"
#include "shell/textslot.h"
#include "shell/version.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace vaskerel::cli {

namespace {

constexpr const char* kMainHelp =
    "Usage: vaskerel-cli COMMAND [OPTION]...\n"
    "Make random passwords, or secure your own, as the Vaskerel windows do.\n"
    "\n"
    "Commands:\n"
    "  generate [LENGTH] [-n COUNT]  print COUNT random passwords of LENGTH characters\n"
    "  secure [OPTION]...            add random characters to the password read from\n"
    "                                standard input\n"
    "\n"
    "Options:\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Run 'vaskerel-cli COMMAND --help' for the options of a command.\n"
    "Exit status: 0 success, 1 empty password, 2 usage error, 3 input, output or\n"
    "memory error.\n";

constexpr const char* kGenerateHelp =
    "Usage: vaskerel-cli generate [LENGTH] [-n COUNT]\n"
    "Print COUNT random passwords, one a line, each LENGTH characters long.\n"
    "Every character is one draw from the system's cryptographic random source\n"
    "and one character of the suite's table (letters, digits and 30 symbols).\n"
    "\n"
    "  LENGTH                characters in each password, 1 to 9999 (default 16)\n"
    "  -n, --number=COUNT    how many passwords, 1 to 1000000 (default 1)\n"
    "      --help            show this help and exit\n"
    "      --version         show the version and exit\n";

constexpr const char* kSecureHelp =
    "Usage: vaskerel-cli secure [--side left|right|both] [--report]\n"
    "                           [--if-secure go-on|stop]\n"
    "Read a password from standard input (all of it, less one final line feed)\n"
    "and print it on one line with the characters of three random draws added\n"
    "on the chosen side, or on each side. At a terminal, ask for it with a\n"
    "prompt and read one line without echo.\n"
    "\n"
    "      --side=SIDE        left, right or both (default both)\n"
    "      --report           print the security report after the secured text\n"
    "      --if-secure=WHAT   for a password that already holds a digit or a\n"
    "                         symbol: go-on secures it anyway (default), stop\n"
    "                         prints an empty line in place of the secured text\n"
    "      --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "The password is never taken from an argument: the arguments of a command\n"
    "are visible to every user of the machine.\n";

constexpr const char* kOutOfMemory = "out of memory";

Invocation Refused(Command command, std::string error) {
    Invocation invocation;
    invocation.action = Action::Refuse;
    invocation.command = command;
    invocation.error = std::move(error);
    return invocation;
}

// An option and its value, given as "--name VALUE", "--name=VALUE" or, for a
// short option, "-n VALUE" and "-nVALUE".
struct OptionValue {
    bool matched = false;
    bool missing = false;
    std::string value;
};

OptionValue TakeValue(const std::vector<std::string>& arguments, std::size_t& i,
                      const std::string& longName, const char* shortName = nullptr) {
    OptionValue result;
    const std::string& argument = arguments[i];
    const std::string joinedLong = longName + "=";
    if (argument == longName || (shortName != nullptr && argument == shortName)) {
        result.matched = true;
        if (i + 1 < arguments.size())
            result.value = arguments[++i];
        else
            result.missing = true;
    } else if (argument.compare(0, joinedLong.size(), joinedLong) == 0) {
        result.matched = true;
        result.value = argument.substr(joinedLong.size());
    } else if (shortName != nullptr && argument.size() > 2 &&
               argument.compare(0, 2, shortName) == 0) {
        result.matched = true;
        result.value = argument.substr(2);
    }
    return result;
}

bool LooksLikeOption(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

Invocation ParseGenerate(const std::vector<std::string>& arguments) {
    Invocation invocation;
    invocation.action = Action::Generate;
    invocation.command = Command::Generate;
    bool help = false;
    bool version = false;
    std::string error;
    std::vector<std::string> positional;
    std::string countText;
    bool countGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded) {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            version = true;
            continue;
        }
        const OptionValue count = TakeValue(arguments, i, "--number", "-n");
        if (count.matched) {
            if (count.missing && error.empty())
                error = "generate: option '" + argument + "' needs a COUNT";
            countText = count.value;
            countGiven = true;
            continue;
        }
        // "-5" is a length out of range, not an option.
        const bool negativeNumber =
            argument.size() > 1 && argument[0] == '-' && argument[1] >= '0' && argument[1] <= '9';
        if (LooksLikeOption(argument) && !negativeNumber) {
            if (error.empty())
                error = "generate: unknown option '" + argument + "'";
            continue;
        }
        positional.push_back(argument);
    }
    if (help || version) {
        invocation.action = help ? Action::Help : Action::Version;
        return invocation;
    }
    if (!error.empty())
        return Refused(Command::Generate, error);
    if (positional.size() > 1)
        return Refused(Command::Generate, "generate: too many arguments: it takes one LENGTH");
    if (!positional.empty()) {
        invocation.length = ParseWholeNumber(positional.front(), kMaxLength);
        if (invocation.length == 0)
            return Refused(Command::Generate, "generate: invalid length '" + positional.front() +
                                                  "': a whole number from 1 to 9999");
    }
    if (countGiven) {
        invocation.count = ParseWholeNumber(countText, kMaxCount);
        if (invocation.count == 0)
            return Refused(Command::Generate, "generate: invalid count '" + countText +
                                                  "': a whole number from 1 to 1000000");
    }
    return invocation;
}

// No message of this command repeats an argument: any of them could be the
// password typed in the wrong place.
Invocation ParseSecure(const std::vector<std::string>& arguments) {
    Invocation invocation;
    invocation.action = Action::Secure;
    invocation.command = Command::Secure;
    bool help = false;
    bool version = false;
    std::string error;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string problem;
        if (optionsEnded || !LooksLikeOption(argument)) {
            problem = "secure: the password is read from standard input, never from an "
                      "argument (arguments are visible to every user of the machine)";
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--report") {
            invocation.report = true;
        } else if (const OptionValue side = TakeValue(arguments, i, "--side"); side.matched) {
            if (side.value == "left")
                invocation.side = SideMode::Left;
            else if (side.value == "right")
                invocation.side = SideMode::Right;
            else if (side.value == "both")
                invocation.side = SideMode::Both;
            else
                problem = "secure: --side takes left, right or both";
        } else if (const OptionValue answer = TakeValue(arguments, i, "--if-secure");
                   answer.matched) {
            if (answer.value == "go-on")
                invocation.ifSecure = IfSecure::GoOn;
            else if (answer.value == "stop")
                invocation.ifSecure = IfSecure::Stop;
            else
                problem = "secure: --if-secure takes go-on or stop";
        } else {
            problem = "secure: unknown option; the options are --side, --report and --if-secure";
        }
        if (!problem.empty() && error.empty())
            error = problem;
    }
    if (help || version) {
        invocation.action = help ? Action::Help : Action::Version;
        return invocation;
    }
    if (!error.empty())
        return Refused(Command::Secure, error);
    return invocation;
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

// Sends every character of a run straight to the output.
class StreamingObserver final : public GenerationObserver {
public:
    explicit StreamingObserver(Output& out) : m_out(out) {}
    void OnCharacter(char c) override { m_out.Put(c); }
    void OnStep(int) override {}

private:
    Output& m_out;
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

int RunGenerate(const Invocation& invocation, Streams& streams, const DrawOperation& draw) {
    StreamingObserver observer(streams.out);
    for (int i = 0; i < invocation.count && !streams.out.Failed(); ++i) {
        GenerationRun(invocation.length, observer, draw);
        streams.out.Put('\n');
    }
    return Finish(streams, ExitStatus::kSuccess);
}

int RunSecure(const Invocation& invocation, Streams& streams, const DrawOperation& draw) {
    std::string password;
    if (const int error = streams.readInput(password); error != 0) {
        ErrorLine(streams.err, std::string("cannot read standard input: ") + std::strerror(error));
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

int RunInvocation(const Invocation& invocation, Streams& streams, const DrawOperation& draw) {
    switch (invocation.action) {
    case Action::Help:
        streams.out.Write(invocation.command == Command::Generate ? kGenerateHelp
                          : invocation.command == Command::Secure ? kSecureHelp
                                                                  : kMainHelp);
        return Finish(streams, ExitStatus::kSuccess);
    case Action::Version:
        streams.out.Write(std::string(kProgramName) + " (" + kPackageName + ") " + kPackageVersion +
                          "\n");
        return Finish(streams, ExitStatus::kSuccess);
    case Action::Generate:
        return RunGenerate(invocation, streams, draw);
    case Action::Secure:
        return RunSecure(invocation, streams, draw);
    case Action::Refuse:
        break;
    }
    ErrorLine(streams.err, invocation.error);
    return ExitStatus::kUsage;
}

} // namespace

int ParseWholeNumber(const std::string& text, int max) {
    if (text.empty())
        return 0;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
        if (value > max)
            return 0; // stops before any overflow, however long the text
    }
    return static_cast<int>(value);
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

int Run(const std::vector<std::string>& arguments, Streams& streams, const DrawOperation& draw) {
    try {
        return RunInvocation(ParseArguments(arguments), streams, draw);
    } catch (const std::bad_alloc&) {
        // Everything the run held is freed (and wiped) by now.
        ErrorLine(streams.err, kOutOfMemory);
        return ExitStatus::kInputOutput;
    }
}

} // namespace vaskerel::cli
