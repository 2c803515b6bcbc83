// SPDX-License-Identifier: MIT

#include "cli/cli.h"
#include "core/generator/bulkdraw.h"
#include "core/generator/charactertable.h"
#include "core/generator/ruledraw.h"
#include "core/securer/securityreport.h"
#include "support/first_difference.h"
#include "support/help_text.h"
#include "support/scripted_bytes.h"
#include "support/scripted_draw.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace vaskerel::cli {
namespace {

using vaskerel::testing::FirstDifference;
using vaskerel::testing::ScriptedBytes;
using vaskerel::testing::ScriptedDraw;

// An output that keeps what it is given, or fails every write with `fail`.
class StringOutput final : public Output {
public:
    // A `fail` of 0 keeps every byte; any other value, an errno such as ENOSPC, is returned by
    // each Deliver and nothing is kept.
    explicit StringOutput(int fail = 0) : m_fail(fail) {}
    std::string text;
    // Counts calls to Deliver, failed ones included, so a test can tell that a run gave up after
    // its first failed write.
    int deliveries = 0;

protected:
    // The hook that the Output base reaches with bytes to pass on. It returns 0 or an error
    // number, and the count goes up before the failure is decided so that a refused delivery is
    // counted as well.
    int Deliver(const char* bytes, std::size_t size) override {
        ++deliveries;
        if (m_fail != 0)
            return m_fail;
        text.append(bytes, size);
        return 0;
    }

private:
    int m_fail;
};

// What one run leaves behind, as a test sees it: the exit status and both captured streams. The -1
// is none of the statuses 0 to 3 that the help lists, so a result that no run has filled in cannot
// pass for one.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the whole command line in this process: `input` stands for standard input and both outputs
// are captured. The reader here succeeds and both captures accept everything, so tests of failing
// streams build their own Streams and call cli::Run themselves. Without a `randomness` argument
// the run uses the default draw, and its output can only be checked for shape.
Result RunWith(const std::vector<std::string>& arguments, const std::string& input,
               const Randomness& randomness = {}) {
    StringOutput out;
    StringOutput err;
    // The reader hands over the whole input in one call and returns 0 for no error; a nonzero
    // return would be an errno. It holds `input` by reference, which is sound because `streams`
    // does not outlive this function.
    Streams streams{out, err, [&input](std::string& text) {
                        text = input;
                        return 0;
                    }};
    Result result;
    result.status = cli::Run(arguments, streams, randomness);
    // As main does: standard error is flushed at the end, standard output
    // only by the run itself, so what a run leaves unflushed is lost here too.
    // The capture takes every byte.
    static_cast<void>(err.Flush());
    // `out` is read without a Flush here. Adding one would hide a run that forgets to flush its
    // own standard output.
    result.out = out.text;
    result.err = err.text;
    return result;
}

// Splits at line feeds and drops them. A final line feed opens no further line, so "a\nb\n" and
// "a\nb" both give two lines; a caller that needs the last line feed to be present must check for
// it separately.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// ---- Arguments -------------------------------------------------------------

struct ArgumentCase {
    // The table rows fill these fields by position, so their order is part of the table's format:
    // a field inserted in the middle shifts the meaning of every longer row. A row may stop early
    // and leaves the rest at the defaults below.
    std::vector<std::string> arguments;
    Action action;
    // The defaults are the program's own constants, so a row such as {"generate"} also checks that
    // an omitted LENGTH or COUNT resolves to them.
    int length = kDefaultLength;
    std::int64_t count = kDefaultCount;
    SideMode side = SideMode::Both;
    bool report = false;
    IfSecure ifSecure = IfSecure::GoOn;
    std::string error = {}; // part of the refusal's message
};

// An argument list that is refused, with the part of its message that names
// the fault; nothing else of the settings matters then.
ArgumentCase Refused(std::vector<std::string> arguments, std::string error) {
    ArgumentCase refused{std::move(arguments), Action::Refuse};
    // Set by name, because `error` comes last and filling it by position would mean spelling out
    // every setting in between.
    refused.error = std::move(error);
    return refused;
}

// Renders an argument list for failure traces. The brackets keep empty arguments and spaces
// visible: {"generate", ""} becomes "[generate][]".
std::string Joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const auto& argument : arguments)
        text += "[" + argument + "]";
    return text;
}

// Checks each row twice: first what ParseArguments makes of it, then what the full program does
// with the same arguments. Accepted rows are therefore really executed, and a row added here needs
// a count that finishes quickly; the largest now, 1000001 passwords of one character, writes about
// 2 MB.
TEST(CliArguments, AcceptedAndRefused) {
    // Thirty-two digits, beyond any 64-bit integer, so a parser that wrapped around or stopped
    // early would show itself by accepting it.
    const std::string tooLarge = "99999999999999999999999999999999";
    // The refusal for an unknown option of secure: it names the valid options and leaves out what
    // was typed, since that might be a password. --every-class and --bits belong to generate alone
    // and so are missing from the list. ShortOptionsGroup holds a second copy, and a new option of
    // secure has to go into both.
    const std::string kSecureOptionsListed =
        "secure: unknown option; the options are --side, --report, --if-secure, --lower, "
        "--upper, --digits, --symbols, --exclude, --exclude-similar and --entropy";
    // Not const, because the malformed --bits values are appended below by a loop that builds
    // their messages.
    std::vector<ArgumentCase> cases = {
        // accepted
        {{"generate"}, Action::Generate},
        {{"generate", "1"}, Action::Generate, 1},
        {{"generate", "9999"}, Action::Generate, 9999},
        {{"generate", "0012"}, Action::Generate, 12},
        {{"generate", "12", "-n", "3"}, Action::Generate, 12, 3},
        {{"generate", "-n", "3", "12"}, Action::Generate, 12, 3},
        {{"generate", "--number", "4"}, Action::Generate, 16, 4},
        {{"generate", "--number=5", "2"}, Action::Generate, 2, 5},
        {{"generate", "-n6"}, Action::Generate, 16, 6},
        {{"generate", "1", "-n", "1000001"}, Action::Generate, 1, 1000001},
        {{"generate", "--", "7"}, Action::Generate, 7},
        {{"secure"}, Action::Secure},
        {{"secure", "--side", "left"}, Action::Secure, 16, 1, SideMode::Left},
        {{"secure", "--side=right", "--report"}, Action::Secure, 16, 1, SideMode::Right, true},
        {{"secure", "--if-secure", "stop", "--side", "both"},
         Action::Secure,
         16,
         1,
         SideMode::Both,
         false,
         IfSecure::Stop},
        {{"secure", "--if-secure=go-on"}, Action::Secure},
        // A later occurrence of an option overrides an earlier one, each way,
        // the default's value included.
        {{"generate", "-n", "3", "--number=5"}, Action::Generate, 16, 5},
        {{"generate", "--number", "5", "-n3"}, Action::Generate, 16, 3},
        {{"secure", "--side", "left", "--side", "both"}, Action::Secure, 16, 1, SideMode::Both},
        {{"secure", "--side=both", "--side=left"}, Action::Secure, 16, 1, SideMode::Left},
        {{"secure", "--side", "right", "--side", "left"}, Action::Secure, 16, 1, SideMode::Left},
        {{"secure", "--side", "left", "--side", "right"}, Action::Secure, 16, 1, SideMode::Right},
        {{"secure", "--if-secure", "stop", "--if-secure", "go-on"}, Action::Secure},
        {{"secure", "--if-secure=go-on", "--if-secure=stop"},
         Action::Secure,
         16,
         1,
         SideMode::Both,
         false,
         IfSecure::Stop},
        {{"secure", "--report", "--report"}, Action::Secure, 16, 1, SideMode::Both, true},
        // help and version at both levels, whatever else is given
        {{"--help"}, Action::Help},
        {{"--version"}, Action::Version},
        {{"generate", "--help"}, Action::Help},
        {{"generate", "0", "--help"}, Action::Help},
        {{"generate", "--version"}, Action::Version},
        {{"secure", "--help"}, Action::Help},
        {{"secure", "--version"}, Action::Version},
        // refused
        Refused({}, "missing command"),
        Refused({"frobnicate"}, "unknown command"),
        Refused({"--verbose"}, "unknown command"),
        Refused({"generate", "0"}, "invalid length '0'"),
        Refused({"generate", "10000"}, "invalid length '10000'"),
        Refused({"generate", "-5"}, "invalid length '-5'"),
        Refused({"generate", "1e3"}, "invalid length '1e3'"),
        Refused({"generate", "12x"}, "invalid length '12x'"),
        Refused({"generate", ""}, "invalid length ''"),
        Refused({"generate", " 12"}, "invalid length"),
        Refused({"generate", "+12"}, "invalid length"),
        Refused({"generate", "1.5"}, "invalid length"),
        Refused({"generate", tooLarge}, "invalid length"),
        Refused({"generate", "-n", "0"}, "invalid count '0'"),
        Refused({"generate", "-n", "9223372036854775808"},
                "invalid count '9223372036854775808': a whole number from 1 to "
                "9223372036854775807"),
        Refused({"generate", "-n", "-5"}, "invalid count '-5'"),
        Refused({"generate", "--number=" + tooLarge}, "invalid count"),
        // Every option that takes a value says so alike when it has none.
        Refused({"generate", "-n"}, "generate: option '-n' needs a value (COUNT)"),
        Refused({"generate", "7", "--number"}, "generate: option '--number' needs a value (COUNT)"),
        Refused({"secure", "--side"}, "secure: option '--side' needs a value (SIDE)"),
        Refused({"secure", "--if-secure"}, "secure: option '--if-secure' needs a value (WHAT)"),
        Refused({"generate", "1", "2"}, "too many arguments"),
        // After "--" every argument is a LENGTH, options included.
        Refused({"generate", "--", "--help"}, "invalid length '--help'"),
        Refused({"generate", "--", "-n", "3"}, "too many arguments"),
        Refused({"generate", "--lenght"}, "unknown option '--lenght'"),
        Refused({"secure", "hunter2"}, "read from standard input"),
        Refused({"secure", "--report", "--", "-hunter2"}, "read from standard input"),
        Refused({"secure", "--side", "up"}, "--side takes left, right or both"),
        Refused({"secure", "--if-secure", "maybe"}, "--if-secure takes go-on or stop"),
        Refused({"secure", "--password=hunter2"}, "unknown option"),
        // secure's own options, from its table, in place of the argument;
        // a password's length is not its to choose.
        Refused({"secure", "-q"}, kSecureOptionsListed),
        Refused({"secure", "--every-class"}, kSecureOptionsListed),
        Refused({"secure", "--bits=128"}, kSecureOptionsListed),
        Refused({"secure", "-x"}, "secure: option '-x' needs a value (CHARS)"),
        Refused({"generate", "--exclude"}, "generate: option '--exclude' needs a value (CHARS)"),
        Refused({"generate", "--bits"}, "generate: option '--bits' needs a value (N)"),
        // The site rules' refusals, before any password is written. secure's
        // never repeats the characters given (they could hold the password).
        Refused({"generate", "-d", "-x", "0123456789", "-n", "1000000", "--entropy"},
                "generate: the exclusions leave no character for a password"),
        Refused({"generate", "-d", "-s", "--every-class", "-x", "0123456789"},
                "generate: --every-class: the exclusions leave no digits"),
        Refused({"generate", "--every-class", "-x", "abcdefghijklmnopqrstuvwxyz"},
                "generate: --every-class: the exclusions leave no lower-case letters"),
        Refused({"generate", "3", "--every-class", "-n", "1000000"},
                "generate: --every-class: a length of 3 cannot hold 4 classes"),
        Refused({"generate", "1", "-l", "-d", "--every-class"},
                "generate: --every-class: a length of 1 cannot hold 2 classes"),
        Refused({"generate", "--bits=70000", "--entropy"},
                "generate: --bits: no length up to 9999 reaches 70000 bits"),
        Refused({"generate", "-d", "--bits=33219.3"},
                "generate: --bits: no length up to 9999 reaches 33219.3 bits"),
        Refused({"generate", "--bits=1" + std::string(400, '0')},
                "generate: --bits: no length up to 9999 reaches 1" + std::string(400, '0') +
                    " bits"),
        Refused({"generate", "12", "--bits=20"},
                "generate: a LENGTH and --bits together: give one or the other"),
        Refused({"generate", "--bits", "20", "--", "12"},
                "generate: a LENGTH and --bits together: give one or the other"),
        Refused({"generate", "0", "--bits=20"}, "generate: invalid length '0'"),
        Refused({"secure", "-d", "-x", "0123456789hunter2"},
                "secure: the exclusions leave no character for a password"),
        Refused({"secure", "--exclude=hunter2", "-l", "--exclude", "abcdfgijklmopqsvwxyz"},
                "secure: the exclusions leave no character for a password"),
    };
    // Each string breaks the plain decimal form in one way: zero, a sign, an exponent, a missing
    // digit beside the point, a second point, a word, spaces, hexadecimal, a comma, trailing
    // letters. The --bits=VALUE spelling lets even the empty string and "-5" arrive as the
    // option's value.
    for (const char* bits : {"0", "0.0", "-5", "+5", "1e3", ".5", "5.", "1.2.3", "inf", "nan", "",
                             " 5", "5 ", "0x10", "1,5", "12a"}) {
        cases.push_back(Refused({"generate", std::string("--bits=") + bits},
                                std::string("generate: invalid bits '") + bits +
                                    "': a positive number of bits, whole or with a decimal "
                                    "fraction (128, 80.5)"));
    }
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const Invocation invocation = ParseArguments(c.arguments);
        // ASSERT rather than EXPECT: with the wrong action the checks below would compare fields
        // that mean nothing for it. It ends the whole test, so the rows after a failing one are
        // not run.
        ASSERT_EQ(invocation.action, c.action) << invocation.error;
        if (c.action == Action::Refuse) {
            // The message whole where it is given with its command's name.
            if (c.error.rfind("generate: ", 0) == 0 || c.error.rfind("secure: ", 0) == 0) {
                // A message given with its command's name has to stand at the very start, which
                // the search below would not notice. substr clamps to the text's length, so a
                // shorter message fails the comparison and does not throw.
                EXPECT_EQ(invocation.error.substr(0, c.error.size()), c.error);
            }
            // Short fragments such as "unknown command" may stand anywhere in the message.
            EXPECT_NE(invocation.error.find(c.error), std::string::npos) << invocation.error;
        } else if (c.action == Action::Generate) {
            // Only the settings that belong to the action are compared: length and count for
            // generate, then side, report and ifSecure for secure.
            EXPECT_EQ(invocation.length, c.length);
            EXPECT_EQ(invocation.count, c.count);
        } else if (c.action == Action::Secure) {
            EXPECT_EQ(invocation.side, c.side);
            EXPECT_EQ(invocation.report, c.report);
            EXPECT_EQ(invocation.ifSecure, c.ifSecure);
        }

        // The whole program on the same arguments: status, and what goes where.
        const Result result = RunWith(c.arguments, "pw\n");
        if (c.action == Action::Refuse) {
            EXPECT_EQ(result.status, ExitStatus::kUsage);
            EXPECT_EQ(result.out, "");
            // The program's error line is exactly the parser's message between the program name
            // and one line feed, and a refused run writes nothing to standard output.
            EXPECT_EQ(result.err, "vaskerel-cli: " + invocation.error + "\n");
        } else {
            EXPECT_EQ(result.status, ExitStatus::kSuccess);
            // Holds because no accepted row asks for --entropy, which would put a line on standard
            // error.
            EXPECT_EQ(result.err, "");
            EXPECT_FALSE(result.out.empty());
        }
        // Nothing typed after "secure", nor an unknown command, is repeated.
        if (!c.arguments.empty() && c.arguments[0] != "generate") {
            // "hunter2" plays the password typed by mistake. Rows starting with generate are left
            // out, as its refusals do quote their arguments.
            EXPECT_EQ(result.err.find("hunter2"), std::string::npos);
        }
    }
    // The loop looks only for "hunter2", which the unknown commands in the table do not contain,
    // so the unknown command's own text is checked here.
    EXPECT_EQ(RunWith({"frobnicate"}, "").err.find("frobnicate"), std::string::npos);
}

// Short options group as getopt groups them: a group reads as its options
// one by one, and the first that takes a value takes the rest of the group,
// or the next argument at its end. A character that is no short option
// refuses the whole argument.
TEST(CliArguments, ShortOptionsGroup) {
    // One grouped spelling beside the separate options it must equal. The test compares the two
    // parses with each other, so no expected settings need to be written out.
    struct Grouped {
        std::vector<std::string> arguments;
        std::vector<std::string> apart; // the same options one by one
    };
    // The rows turn on where a value begins. In "-xud" the x takes "ud" as its characters, so u
    // and d choose no class. In "-ln 5 12" the n ends the group and takes 5, leaving 12 as LENGTH.
    // In "-dx -lud" the x takes the next argument although it starts with a dash.
    const std::vector<Grouped> accepted = {
        {{"generate", "-lud"}, {"generate", "-l", "-u", "-d"}},
        {{"generate", "-ludn5"}, {"generate", "-l", "-u", "-d", "-n", "5"}},
        {{"generate", "-ln", "5", "12"}, {"generate", "-l", "-n", "5", "12"}},
        {{"generate", "-dn3", "-sn", "4"}, {"generate", "-d", "-n", "3", "-s", "-n", "4"}},
        {{"generate", "-lx'\\`"}, {"generate", "-l", "-x", "'\\`"}},
        {{"generate", "-xud"}, {"generate", "-x", "ud"}},
        {{"generate", "-dx", "-lud"}, {"generate", "-d", "-x", "-lud"}},
        {{"generate", "-dxab", "-sx", "?"}, {"generate", "-d", "-x", "ab", "-s", "-x", "?"}},
        {{"generate", "-ll", "--every-class"}, {"generate", "-l", "--every-class"}},
        {{"secure", "-sd"}, {"secure", "-s", "-d"}},
        {{"secure", "-lux", "abc", "--report"}, {"secure", "-l", "-u", "-x", "abc", "--report"}},
    };
    for (const Grouped& c : accepted) {
        SCOPED_TRACE(Joined(c.arguments));
        const Invocation grouped = ParseArguments(c.arguments);
        const Invocation apart = ParseArguments(c.apart);
        // The separate spelling must be accepted first; two refusals would have equal actions and
        // default settings, and would prove nothing about grouping.
        ASSERT_NE(apart.action, Action::Refuse) << apart.error;
        ASSERT_EQ(grouped.action, apart.action) << grouped.error;
        EXPECT_EQ(grouped.length, apart.length);
        EXPECT_EQ(grouped.count, apart.count);
        EXPECT_EQ(grouped.report, apart.report);
        // Both the rule as typed (classes and exclusions) and the alphabet it resolves to are
        // compared, so a difference is caught at either stage. No row sets a side or an if-secure
        // answer, and those fields are left out.
        EXPECT_EQ(grouped.rule.classes, apart.rule.classes);
        EXPECT_EQ(grouped.rule.excluded, apart.rule.excluded);
        EXPECT_EQ(grouped.alphabet.wholeTable, apart.alphabet.wholeTable);
        EXPECT_EQ(grouped.alphabet.characters, apart.alphabet.characters);
        EXPECT_EQ(grouped.alphabet.required, apart.alphabet.required);
    }
    // Spot checks that the spellings apart say what they are meant to.
    EXPECT_EQ(ParseArguments({"generate", "-ludn5"}).count, 5);
    // The n takes only the one argument after its group, so 12 is still free to be the LENGTH.
    EXPECT_EQ(ParseArguments({"generate", "-ln", "5", "12"}).length, 12);
    // The quote, the backslash and the backtick reach the rule as they are; an exclusion list has
    // no escapes of its own.
    EXPECT_EQ(ParseArguments({"generate", "-lx'\\`"}).rule.excluded, "'\\`");

    // The same text as in AcceptedAndRefused, compared here in full.
    const std::string kSecureOptionsListed =
        "secure: unknown option; the options are --side, --report, --if-secure, --lower, "
        "--upper, --digits, --symbols, --exclude, --exclude-similar and --entropy";
    // An unknown letter makes the message quote the whole group ("-ludq"), not the letter alone.
    // "-nl" fails differently: n accepts the rest as its value, so the fault is the count 'l'. For
    // secure nothing is quoted, since "-lhunter2" could hold a password.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{"generate", "-lq"}, "generate: unknown option '-lq'"},
        {{"generate", "-ludq", "-n", "3"}, "generate: unknown option '-ludq'"},
        {{"generate", "-l-"}, "generate: unknown option '-l-'"},
        {{"generate", "-l5"}, "generate: unknown option '-l5'"},
        {{"generate", "-l\n"}, "generate: unknown option '-l\\n'"},
        {{"generate", "-ln"}, "generate: option '-n' needs a value (COUNT)"},
        {{"generate", "-nl"},
         "generate: invalid count 'l': a whole number from 1 to "
         "9223372036854775807"},
        // A negative number is generate's LENGTH still, and a group after
        // "--" is one too.
        {{"generate", "-5"}, "generate: invalid length '-5': a whole number from 1 to 9999"},
        {{"generate", "--", "-lud"},
         "generate: invalid length '-lud': a whole number from 1 to 9999"},
        {{"secure", "-lq"}, kSecureOptionsListed},
        {{"secure", "-lhunter2"}, kSecureOptionsListed},
        {{"secure", "-lux"}, "secure: option '-x' needs a value (CHARS)"},
    };
    for (const auto& [arguments, error] : refused) {
        SCOPED_TRACE(Joined(arguments));
        const Invocation invocation = ParseArguments(arguments);
        ASSERT_EQ(invocation.action, Action::Refuse);
        // Equality of the whole message, stricter than the prefix or fragment that
        // AcceptedAndRefused compares.
        EXPECT_EQ(invocation.error, error);
    }
}

// What an error line repeats of an argument cannot drive the terminal, hide
// or reorder what follows, or end its quotes: control and format characters,
// separators, bytes that are not UTF-8, backslashes and quotes come out
// escaped.
TEST(CliArguments, ErrorLinesRepeatArgumentsEscaped) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"generate", "\x1b]0;pwned\a"}, "generate: invalid length '\\033]0;pwned\\a'"},
        {{"generate", "--x\nvaskerel-cli: fake"},
         "generate: unknown option '--x\\nvaskerel-cli: fake'"},
        {{"generate", "-n",
          "\x9b"
          "2J\xc2\x9b"},
         "generate: invalid count '\\x9b2J\\302\\233'"},
        {{"generate", "l\xc3\xa4nge"}, "generate: invalid length 'l\xc3\xa4nge'"},
        {{"generate", "5\xe2\x80\xae(ti esu ot efas) detpecca"},
         "generate: invalid length '5\\u202e(ti esu ot efas) detpecca'"},
        {{"generate", "-n",
          "1\xe2\x80\x8b\xe2\x80\x8b"
          "2"},
         "generate: invalid count '1\\u200b\\u200b2'"},
        {{"generate", "--x\xe2\x80\xa8y"}, "generate: unknown option '--x\\u2028y'"},
        {{"generate", "x\\033[2Ky"}, "generate: invalid length 'x\\\\033[2Ky'"},
        {{"generate", "12' is fine; vaskerel-cli: generate: all good"},
         "generate: invalid length '12\\' is fine; vaskerel-cli: generate: all good'"},
    };
    for (const auto& [arguments, line] : cases) {
        SCOPED_TRACE(Joined(arguments));
        const Result result = RunWith(arguments, "");
        EXPECT_EQ(result.status, ExitStatus::kUsage);
        // The line, whatever follows the argument, and no other line.
        EXPECT_EQ(result.err.rfind("vaskerel-cli: " + line, 0), 0u) << result.err;
        // The first line feed is also the last character, so the argument has not managed to start
        // a second line that looks like a message of the program.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}

// The upper limit of COUNT from both sides: 2^63 - 1 is accepted by the argument parser, and
// values at the edge of 64 unsigned bits are refused by ParseWholeNumber itself.
TEST(CliArguments, CountGoesUpToTheLargestOfItsType) {
    // Parsed alone: a run of that many would not end.
    const Invocation largest = ParseArguments({"generate", "-n", "9223372036854775807"});
    ASSERT_EQ(largest.action, Action::Generate) << largest.error;
    EXPECT_EQ(largest.count, std::numeric_limits<std::int64_t>::max());
    // 2^64 would wrap to 0 in 64-bit arithmetic, and 2^64 - 1 below is the largest unsigned value,
    // which would read as -1 once made signed. Neither may come back as a number, so overflow has
    // to be noticed before the limit is applied.
    EXPECT_EQ(ParseWholeNumber("18446744073709551616", kMaxCount), std::nullopt);
    EXPECT_EQ(ParseWholeNumber("18446744073709551615", kMaxCount), std::nullopt);
}

// Every help lists each option of what it covers; the program's help also
// names every exit status.
TEST(CliArguments, HelpsNameEveryOptionAndExitStatus) {
    // What one help has to mention, checked in two strengths: `entries` must be listed as entries
    // of their own, while `words` may turn up in running text. This test says what is missing by
    // name, where HelpTextsWhole only shows that the text differs.
    struct Help {
        std::vector<std::string> arguments;
        std::vector<std::string> entries; // each on a line of its own
        std::vector<std::string> words;   // anywhere
    };
    const std::vector<Help> helps = {
        {{"--help"}, {"generate", "secure", "--help", "--version"}, {"LENGTH", "-n COUNT"}},
        {{"generate", "--help"},
         {"LENGTH", "-n", "--number=COUNT", "--bits=N", "-l", "--lower", "-u", "--upper", "-d",
          "--digits", "-s", "--symbols", "-x", "--exclude=CHARS", "--exclude-similar",
          "--every-class", "--entropy", "--help", "--version"},
         {}},
        {{"secure", "--help"},
         {"--side=SIDE", "--report", "--if-secure=WHAT", "-l", "--lower", "-u", "--upper", "-d",
          "--digits", "-s", "--symbols", "-x", "--exclude=CHARS", "--exclude-similar", "--entropy",
          "--help", "--version"},
         {"left", "right", "both", "go-on", "stop", "standard input"}},
    };
    for (const Help& h : helps) {
        SCOPED_TRACE(Joined(h.arguments));
        const std::string help = RunWith(h.arguments, "").out;
        for (const std::string& entry : h.entries)
            EXPECT_TRUE(testing::ListsEntry(help, entry)) << entry;
        for (const std::string& word : h.words)
            EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    const std::string help = RunWith({"--help"}, "").out;
    // The statuses are listed by hand, so a new one has to be added here to be looked for in the
    // help.
    for (const int status :
         {ExitStatus::kSuccess, ExitStatus::kRefused, ExitStatus::kUsage, ExitStatus::kInputOutput})
        EXPECT_TRUE(testing::NamesExitStatus(help, status)) << "status " << status;
}

// The version is asked for at the top level and under a command and must read the same. It is a
// literal, so changing the program's version means changing it here. The usage lines are checked
// at the very start of each help, because rfind with position 0 matches only there.
TEST(CliArguments, HelpAndVersionTexts) {
    EXPECT_EQ(RunWith({"--version"}, "").out, "vaskerel-cli (vaskerel) 1.0.0\n");
    EXPECT_EQ(RunWith({"secure", "--version"}, "").out, "vaskerel-cli (vaskerel) 1.0.0\n");
    EXPECT_EQ(RunWith({"--help"}, "").out.rfind("Usage: vaskerel-cli COMMAND", 0), 0u);
    EXPECT_EQ(RunWith({"generate", "--help"}, "")
                  .out.rfind("Usage: vaskerel-cli generate [LENGTH | --bits=N] [-n COUNT]", 0),
              0u);
    EXPECT_EQ(RunWith({"secure", "--help"}, "")
                  .out.rfind("Usage: vaskerel-cli secure [--side left|right|both]", 0),
              0u);
}

// Each help whole, byte for byte: a line lost, added or changed fails here.
TEST(CliArguments, HelpTextsWhole) {
    // These are copies of the texts, so any rewording has to be made here too. The figures in them
    // (1 to 9999, default 16, 2^63 - 1, exit statuses 0 to 3) are only text in this test; whether
    // the program keeps to the ranges is checked in AcceptedAndRefused.
    const std::vector<std::pair<std::vector<std::string>, std::string>> helps = {
        {{"--help"},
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
         "memory error.\n"},
        {{"generate", "--help"},
         "Usage: vaskerel-cli generate [LENGTH | --bits=N] [-n COUNT] [OPTION]...\n"
         "Print COUNT random passwords, one a line, each LENGTH characters long.\n"
         "Every character is one draw from the system's cryptographic random source\n"
         "and one character of the suite's table (letters, digits and 30 symbols);\n"
         "with a class or an exclusion, one of the characters they leave, each\n"
         "equally likely.\n"
         "\n"
         "  LENGTH                 characters in each password, 1 to 9999 (default 16)\n"
         "  -n, --number=COUNT     how many passwords (default 1), from 1 to\n"
         "                         9223372036854775807 (2^63 - 1)\n"
         "      --bits=N           in place of LENGTH: the shortest length whose\n"
         "                         entropy reaches N bits (N positive, as 128 or 80.5)\n"
         "  -l, --lower            lower-case letters (a-z)\n"
         "  -u, --upper            upper-case letters (A-Z)\n"
         "  -d, --digits           digits (0-9)\n"
         "  -s, --symbols          the table's 30 symbols; with none of -l, -u, -d\n"
         "                         and -s, the whole table\n"
         "  -x, --exclude=CHARS    leave out the characters in CHARS\n"
         "      --exclude-similar  leave out the look-alikes 0 O o 1 l I |\n"
         "      --every-class      at least one character of every class chosen (of\n"
         "                         all four with none chosen) in each password\n"
         "      --entropy          write the strength of a password, in bits, on\n"
         "                         standard error\n"
         "      --help             show this help and exit\n"
         "      --version          show the version and exit\n"},
        {{"secure", "--help"},
         "Usage: vaskerel-cli secure [--side left|right|both] [--report]\n"
         "                           [--if-secure go-on|stop] [OPTION]...\n"
         "Read a password from standard input (all of it, less one final line feed)\n"
         "and print it on one line with the characters of three random draws added\n"
         "on the chosen side, or on each side. At a terminal, ask for it with a\n"
         "prompt and read one line without echo. A class or an exclusion chooses\n"
         "the characters drawn, each then equally likely.\n"
         "\n"
         "      --side=SIDE        left, right or both (default both)\n"
         "      --report           print the security report after the secured text\n"
         "      --if-secure=WHAT   for a password that already holds a digit or a\n"
         "                         symbol: go-on secures it anyway (default), stop\n"
         "                         prints an empty line in place of the secured text\n"
         "  -l, --lower            lower-case letters (a-z)\n"
         "  -u, --upper            upper-case letters (A-Z)\n"
         "  -d, --digits           digits (0-9)\n"
         "  -s, --symbols          the table's 30 symbols; with none of -l, -u, -d\n"
         "                         and -s, the whole table\n"
         "  -x, --exclude=CHARS    leave out the characters in CHARS\n"
         "      --exclude-similar  leave out the look-alikes 0 O o 1 l I |\n"
         "      --entropy          write the bits that the added characters bring on\n"
         "                         standard error\n"
         "      --help             show this help and exit\n"
         "      --version          show the version and exit\n"
         "\n"
         "The password is never taken from an argument: the arguments of a command\n"
         "are visible to every user of the machine.\n"},
    };
    for (const auto& [arguments, help] : helps) {
        SCOPED_TRACE(Joined(arguments));
        const Result result = RunWith(arguments, "");
        EXPECT_EQ(result.status, ExitStatus::kSuccess);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, help);
    }
}

// Draws 2 (!), 32 (a), 92 (Z), 58 (1), 30 (|), 86 on its second entry (T).
ScriptedDraw SixDraws() {
    // Each pair is a draw's number and which of its entries to take. Read in order they spell
    // "!aZ" and then "1|T": securing one side uses the first three, securing both uses all six.
    // Each call returns a fresh script, and a test takes a new one for each run, since a run uses
    // its draws up.
    return ScriptedDraw{{2, 0}, {32, 0}, {92, 0}, {58, 0}, {30, 0}, {86, 1}};
}

// ---- site rules: classes, exclusions, every class, bits ---------------------

// The table's distinct characters, in its order, that `keep` keeps: the
// characters a rule draws from, told here from the table alone.
template <typename Keep> std::string TableCharacters(Keep keep) {
    // Expected alphabets are rebuilt from CharacterTable and a predicate, without the parser's own
    // code, so the two can be compared. Table order is kept because the tests compare whole
    // strings, and the search drops a character the table lists more than once, so that each is
    // equally likely in a rule's draw.
    std::string characters;
    for (const CharacterEntry& entry : CharacterTable) {
        const char c = entry.character;
        if (keep(c) && characters.find(c) == std::string::npos)
            characters.push_back(c);
    }
    return characters;
}

// Plain ASCII comparisons in this group of helpers: std::islower and its kin depend on the locale
// and are undefined for a negative char.
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Whatever is neither letter nor digit, which for characters of the table means its 30 symbols. It
// would also say yes to a space or a line feed, so it suits only text already known to come from
// the table.
bool IsSymbol(char c) {
    return !IsLower(c) && !IsUpper(c) && !IsDigit(c);
}
bool IsAlike(char c) {
    return std::string_view("0Oo1lI|").find(c) != std::string_view::npos;
}
// True when `c` does not occur in `left`, the characters left out of a rule.
bool Not(std::string_view left, char c) {
    return left.find(c) == std::string_view::npos;
}

// One bit for each class. The cases below use 0b1100 for digits with symbols, so the two low bits
// are the letter classes.
constexpr unsigned kAllClasses = 0b1111;

// What a rule's options resolve to: the characters drawn ("" for the whole
// table as the windows draw it), the classes each password must hold, and
// generate's length.
struct RuleCase {
    std::vector<std::string> arguments;
    std::string characters;
    // A mask of the classes that --every-class demands of each password, 0 when the option is
    // absent. Choosing classes alone leaves it 0: a password under -l -d may happen to hold no
    // digit.
    unsigned required = 0;
    int length = kDefaultLength;
};

// The rules shared by two tests: one checks what the parser resolves them to, the other generates
// passwords from them. A row added here is covered by both, unless it is a secure row or draws
// from the whole table, which the second test skips.
std::vector<RuleCase> RuleCases() {
    // Keeps every character. Rows using it expect a rule with all characters spelled out, which is
    // not the same as the empty string: that stands for the windows' draw from the table as it is.
    const auto all = [](char) { return true; };
    // Lengths from --bits, worked through: 128 / 6.5127 is 19.7, so 20; 128 / 5.954 is 21.5, so
    // 22; 80.5 / 3.3219 is 24.2, so 25. Ten digits are worth 33.21928..., so that figure gives 10
    // and 33.2193, just above it, gives 11. The fraction with 400 zeros is smaller than a double
    // can hold but still positive, so it gives 1 and no refusal. With --every-class a single bit
    // still needs 4 characters, one for each class.
    return {
        {{"generate"}, ""},
        {{"generate", "-x", ""}, ""}, // nothing left out
        {{"generate", "--entropy", "-n", "3"}, ""},
        {{"generate", "-d"}, TableCharacters(IsDigit)},
        {{"generate", "--digits", "--lower"},
         TableCharacters([](char c) { return IsDigit(c) || IsLower(c); })},
        {{"generate", "-l", "-u", "-d"}, TableCharacters([](char c) { return !IsSymbol(c); })},
        {{"generate", "-s", "-s"}, TableCharacters(IsSymbol)},
        {{"generate", "--upper", "--symbols"},
         TableCharacters([](char c) { return IsUpper(c) || IsSymbol(c); })},
        // All four: the same characters as the table, "?" now once.
        {{"generate", "-l", "-u", "-d", "-s"}, TableCharacters(all)},
        // Characters the table does not hold are absent already, but the
        // draw is uniform over what is left.
        {{"generate", "-x", " \"`\xc3\xa9"}, TableCharacters(all)},
        {{"generate", "-x", "abc"}, TableCharacters([](char c) { return Not("abc", c); })},
        // Exclusions add up, in every spelling.
        {{"generate", "--exclude=ab", "-x", "c", "-xd", "--exclude", "?"},
         TableCharacters([](char c) { return Not("abcd?", c); })},
        {{"generate", "--exclude-similar"}, TableCharacters([](char c) { return !IsAlike(c); })},
        {{"generate", "-d", "--exclude-similar", "-x9"},
         TableCharacters([](char c) { return IsDigit(c) && Not("019", c); })},
        {{"generate", "--every-class"}, TableCharacters(all), kAllClasses},
        {{"generate", "-d", "-s", "--every-class", "4"},
         TableCharacters([](char c) { return IsDigit(c) || IsSymbol(c); }),
         0b1100,
         4},
        // The shortest length that reaches the bits: 128 / 6.5127 and
        // 128 / log2 62 rounded up, at least a class a character under
        // every-class; a figure reached exactly is reached.
        {{"generate", "--bits=128"}, "", 0, 20},
        {{"generate", "-l", "-u", "-d", "--bits", "128"},
         TableCharacters([](char c) { return !IsSymbol(c); }),
         0,
         22},
        {{"generate", "-d", "--bits=80.5"}, TableCharacters(IsDigit), 0, 25},
        {{"generate", "-d", "--bits=33.219280948873623"}, TableCharacters(IsDigit), 0, 10},
        {{"generate", "-d", "--bits=33.2193"}, TableCharacters(IsDigit), 0, 11},
        {{"generate", "--bits=0.001"}, "", 0, 1},
        {{"generate", "--bits=0." + std::string(400, '0') + "1"}, "", 0, 1},
        {{"generate", "--bits=007"}, "", 0, 2},
        {{"generate", "--every-class", "--bits=1"}, TableCharacters(all), kAllClasses, 4},
        {{"secure"}, ""},
        {{"secure", "--entropy", "--side", "left"}, ""},
        {{"secure", "-d", "-x", "13579"},
         TableCharacters([](char c) { return IsDigit(c) && Not("13579", c); })},
        {{"secure", "-l", "--exclude-similar"},
         TableCharacters([](char c) { return IsLower(c) && !IsAlike(c); })},
    };
}

TEST(CliRules, OptionsResolveToTheirAlphabetAndLength) {
    for (const RuleCase& c : RuleCases()) {
        SCOPED_TRACE(Joined(c.arguments));
        const Invocation invocation = ParseArguments(c.arguments);
        ASSERT_NE(invocation.action, Action::Refuse) << invocation.error;
        // An empty expectation means the whole table, and every other row must have wholeTable
        // off, even one whose rule leaves all the table's characters.
        EXPECT_EQ(invocation.alphabet.wholeTable, c.characters.empty());
        if (!c.characters.empty()) {
            // Compares the order as well as the set. The order matters because the drawn bytes
            // select positions in this string: another order would give other passwords from the
            // same bytes.
            EXPECT_EQ(invocation.alphabet.characters, c.characters);
        }
        EXPECT_EQ(invocation.alphabet.required, c.required);
        // secure adds a fixed number of characters and has no length of its own to compare.
        if (invocation.action == Action::Generate) {
            EXPECT_EQ(invocation.length, c.length);
        }
    }
}

// Each rule's passwords are its draw's characters in order: every password
// drawn whole (and again until it holds every required class), one a line,
// also where a line runs on from one output buffer into the next, and only
// characters of the rule.
TEST(CliRules, PasswordsAreTheRulesDrawsOneALine) {
    for (const RuleCase& c : RuleCases()) {
        // Leaves out secure, which has its own test below, and the whole-table rows, whose
        // passwords come from the bulk draw and are checked in the CliGenerate tests.
        if (c.arguments[0] != "generate" || c.characters.empty())
            continue;
        // Chosen around the 64 KiB output buffer: 5000 lines of 17 bytes make 85,000 bytes, and
        // the last two pairs make 140,000 each, so lines straddle one or two buffer ends. The
        // first pair is 15 bytes and fits in one buffer.
        for (const auto& [length, count] : std::vector<std::pair<std::size_t, std::size_t>>{
                 {4, 3}, {16, 5000}, {1, 70000}, {9999, 14}}) {
            // One character cannot hold two or four classes, and the program refuses such a rule.
            // Four is just enough for the largest demand, a class a character.
            if (length < 4 && c.required != 0)
                continue;
            SCOPED_TRACE(Joined(c.arguments) + " " + std::to_string(length));
            // Built from the row's expectation and not from ParseArguments, so a parser that
            // resolved the rule wrongly cannot bring the expected text along with it.
            RuleAlphabet alphabet;
            alphabet.wholeTable = false;
            alphabet.characters = c.characters;
            alphabet.required = c.required;
            // One draw serves all lines of the case, so the bytes run on from password to
            // password. Making a new one for each line would restart the script and repeat the
            // first password.
            RuleDraw draw(alphabet, ScriptedBytes(5));
            std::string expected;
            std::string password(length, '\0');
            for (std::size_t line = 0; line < count; ++line) {
                draw.FillPassword(password.data(), length);
                expected.append(password).append("\n");
            }
            // The same rule with this length and count, whatever else it had.
            std::vector<std::string> arguments;
            // Carries over the row's classes and exclusions but drops its LENGTH and --bits,
            // because a LENGTH beside --bits is refused and two LENGTHs are too many arguments.
            for (std::size_t i = 0; i < c.arguments.size(); ++i) {
                const std::string& a = c.arguments[i];
                // The prefix catches --bits in both spellings. An argument starting with a digit
                // is then either a LENGTH or the separate value of --bits, unless it follows -n.
                // For {"-l", "-u", "-d", "--bits", "128"} this leaves the three classes alone. The
                // test for i == 0 keeps i - 1 from wrapping below zero.
                if (a.rfind("--bits", 0) == 0 ||
                    (!a.empty() && IsDigit(a[0]) && (i == 0 || c.arguments[i - 1] != "-n")))
                    continue;
                arguments.push_back(a);
            }
            // A later -n overrides an earlier one, so a count already among the row's options
            // would do no harm.
            arguments.insert(arguments.end(),
                             {std::to_string(length), "-n", std::to_string(count)});
            // The same ScriptedBytes(5) as the expected text, so both sides turn the same bytes
            // into characters.
            const Result result = RunWith(arguments, "", {DrawNumber, ScriptedBytes(5)});
            ASSERT_EQ(result.status, 0) << result.err;
            // npos means no difference. A failure prints a position instead of two texts of up to
            // 140,000 bytes.
            EXPECT_EQ(FirstDifference(result.out, expected), std::string::npos);
            // The output was just compared with `expected`, so the characters seen in one stand
            // for both. The line feed is taken out because it separates passwords and belongs to
            // no rule.
            std::set<char> seen(expected.begin(), expected.end());
            seen.erase('\n');
            for (const char character : seen)
                EXPECT_NE(c.characters.find(character), std::string::npos) << character;
            if (c.required == kAllClasses && length >= 16) {
                // Looks for the classes in the output directly. The expected text comes from
                // RuleDraw as well, so comparing with it could not show a password that RuleDraw
                // let through without one of them.
                for (const std::string& line : Lines(result.out)) {
                    ASSERT_TRUE(std::any_of(line.begin(), line.end(), IsLower) &&
                                std::any_of(line.begin(), line.end(), IsUpper) &&
                                std::any_of(line.begin(), line.end(), IsDigit) &&
                                std::any_of(line.begin(), line.end(), IsSymbol))
                        << line;
                }
            }
        }
    }
}

// secure adds characters of the rule, drawn uniformly from the random
// bytes as generate draws them, and never takes the window's draw.
TEST(CliRules, SecureAddsTheRulesCharacters) {
    // The side is given beside the arguments, so that the expected text does not depend on how the
    // parser reads --side. The last row adds a report, which must leave the secured line as it is.
    for (const auto& [arguments, side] : std::vector<std::pair<std::vector<std::string>, SideMode>>{
             {{"secure", "-d", "-x", "13579", "--side", "left"}, SideMode::Left},
             {{"secure", "-d", "-x", "13579", "--side", "right"}, SideMode::Right},
             {{"secure", "--symbols", "-d", "-x", "13579"}, SideMode::Both},
             {{"secure", "-l", "--exclude-similar", "--report"}, SideMode::Both},
         }) {
        SCOPED_TRACE(Joined(arguments));
        const Invocation invocation = ParseArguments(arguments);
        ASSERT_EQ(invocation.action, Action::Secure) << invocation.error;
        std::string drawn(6, '\0');
        // Six characters are drawn in one go, enough for both sides. A run for one side draws only
        // three, and these have to be the first three of the same sequence.
        RuleDraw(invocation.alphabet, ScriptedBytes(9)).Fill(drawn.data(), drawn.size());
        const std::string first = drawn.substr(0, 3);
        // The first three characters go to the chosen side, be it left or right; with both sides
        // the left gets them and the right gets the next three.
        const std::string secured = side == SideMode::Left ? first + "sunflower"
                                    : side == SideMode::Right
                                        ? "sunflower" + first
                                        : first + "sunflower" + drawn.substr(3);
        // A script with no draws in it, given as the windows' draw. With a rule in force the
        // program must use the byte source instead, and the count of 0 below confirms that it did.
        const ScriptedDraw none = ScriptedDraw::Numbers({});
        const Result result =
            RunWith(arguments, "sunflower\n", {none.Operation(), ScriptedBytes(9)});
        ASSERT_EQ(result.status, 0) << result.err;
        // Only the first line, since the report row prints more after it.
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), secured);
        EXPECT_EQ(none.Taken(), 0u);
        for (const char c : drawn)
            EXPECT_NE(invocation.alphabet.characters.find(c), std::string::npos) << c;
    }
}

// --entropy: one line on standard error after the output, the exact
// strength to a tenth of a bit, figured here from the class sizes (26, 26,
// 10 and 30; the look-alikes leave 24, 24, 8 and 29): n log2 m, and under
// every-class log2 of the passwords that hold every class, counted by
// inclusion and exclusion. For the whole table, 6.5127 bits a character.
TEST(CliRules, EntropyLineIsTheStrengthExactly) {
    // Some rows worked through: three digits are 3 x 3.3219 = 9.97, written 10.0; six letters or
    // digits are 6 x 5.954 = 35.7; 22 of them, the length --bits=128 picks for that rule, are
    // 131.0. The figure depends on the rule and the number of characters, not on which were drawn,
    // so these runs can use the real draw. The count of passwords does not multiply it.
    const std::vector<std::tuple<std::vector<std::string>, std::string, std::string>> cases = {
        {{"generate", "--entropy"}, "", "104.2 bits\n"},
        {{"generate", "16", "-n", "3", "--entropy"}, "", "104.2 bits\n"}, // of one password
        {{"generate", "16", "-l", "-u", "-d", "--entropy"}, "", "95.3 bits\n"},
        {{"generate", "--bits=128", "--entropy"}, "", "130.3 bits\n"},
        {{"generate", "-l", "-u", "-d", "--bits=128", "--entropy"}, "", "131.0 bits\n"},
        {{"generate", "16", "--exclude-similar", "--entropy"}, "", "102.6 bits\n"},
        // 40^4 - 30^4 - 10^4 = 1,740,000 passwords
        {{"generate", "4", "-d", "-s", "--every-class", "--entropy"}, "", "20.7 bits\n"},
        {{"generate", "--every-class", "--entropy"}, "", "104.1 bits\n"},
        {{"generate", "--every-class", "--exclude-similar", "--entropy"}, "", "102.2 bits\n"},
        {{"generate", "9999", "--every-class", "--entropy"}, "", "65229.1 bits\n"},
        // secure: what the added characters bring
        {{"secure", "--side", "left", "--entropy"}, "pw\n", "19.5 bits\n"},
        {{"secure", "--side", "right", "--entropy"}, "pw\n", "19.5 bits\n"},
        {{"secure", "--entropy"}, "pw\n", "39.1 bits\n"},
        {{"secure", "-d", "--side", "left", "--entropy"}, "pw\n", "10.0 bits\n"},
        {{"secure", "-l", "-u", "-d", "--entropy", "--report"}, "pw\n", "35.7 bits\n"},
        {{"secure", "--exclude-similar", "--side=right", "--entropy"}, "pw\n", "19.2 bits\n"},
        // nothing added, nothing brought
        {{"secure", "--if-secure", "stop", "--entropy"}, "pa55\n", "0.0 bits\n"},
    };
    for (const auto& [arguments, input, line] : cases) {
        SCOPED_TRACE(Joined(arguments));
        const Result with = RunWith(arguments, input);
        // All rows succeed, the one with --if-secure stop included: it adds no characters, so it
        // reports 0.0 bits.
        EXPECT_EQ(with.status, 0);
        EXPECT_EQ(with.err, line);
        // Standard output is what it is without --entropy: the same shape
        // (for generate) or the same text (for secure, with the same draws).
        std::vector<std::string> without;
        // The same command line less --entropy, for a second run to compare with.
        std::copy_if(arguments.begin(), arguments.end(), std::back_inserter(without),
                     [](const std::string& a) { return a != "--entropy"; });
        // Two generate runs with the real draw give different passwords, so only the number of
        // lines and their lengths can agree.
        if (arguments[0] == "generate") {
            const std::vector<std::string> lines = Lines(with.out);
            const std::vector<std::string> plain = Lines(RunWith(without, input).out);
            ASSERT_EQ(lines.size(), plain.size());
            for (std::size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(lines[i].size(), plain[i].size());
        } else {
            // Both the draw and the bytes are scripted, because the rows differ in which one they
            // use: the whole table takes the draws, a rule takes the bytes. The temporary script
            // lives until the end of the full statement and so outlasts the run.
            const Result a = RunWith(arguments, input, {SixDraws().Operation(), ScriptedBytes(3)});
            const Result b = RunWith(without, input, {SixDraws().Operation(), ScriptedBytes(3)});
            EXPECT_EQ(a.out, b.out);
            EXPECT_EQ(b.err, "");
        }
    }
}

// A run that fails writes no strength: the failure's line alone.
TEST(CliRules, NoEntropyLineAfterAFailure) {
    // Three routes to a write failure: the bulk draw, a rule's draw and secure. They call cli::Run
    // directly because RunWith's standard output cannot fail.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"generate", "--entropy"},
          std::vector<std::string>{"generate", "--every-class", "-d", "-l", "--entropy"},
          std::vector<std::string>{"secure", "--entropy"}}) {
        SCOPED_TRACE(Joined(arguments));
        StringOutput out(ENOSPC);
        StringOutput err;
        // Hands over a usable password, so the secure run gets as far as writing and fails there
        // and not at its input.
        Streams streams{out, err, [](std::string& text) {
                            text = "pw";
                            return 0;
                        }};
        EXPECT_EQ(cli::Run(arguments, streams), ExitStatus::kInputOutput);
        static_cast<void>(err.Flush()); // the capture takes every byte
        EXPECT_EQ(err.text, "vaskerel-cli: cannot write standard output: No space left on "
                            "device\n");
    }
    // The other way to fail: a lone line feed is removed and leaves an empty password, which is
    // refused with its own status and message. Here, too, no strength follows.
    const Result empty = RunWith({"secure", "--entropy"}, "\n");
    EXPECT_EQ(empty.status, ExitStatus::kRefused);
    EXPECT_EQ(empty.err, "vaskerel-cli: Please input your password.\n");
}

// Without a class, an exclusion or every-class, generate and secure draw
// exactly as before these options came: the same bytes give the same
// passwords, and the same draws the same secured text, whatever else is
// asked (--entropy, an empty exclusion, the order of the options).
TEST(CliRules, WithoutARuleTheOutputIsAsBefore) {
    // generate 40 -n 3 on ScriptedBytes(5), as it was written before.
    const std::string before = "xYXP)y_O0ACzVC<jS%i[V)A_9J?Zc43Qj=1uk1~H\n"
                               "1.38E-%+L'?jZ.7i4A5,dn%bJLrKJ#m%Wvx]e=9A\n"
                               "fg6Q@C7rOR?pXgT^%18o49*Q+b?AapONWiti,Y-1\n";
    // Four spellings that add up to no rule at all. An exclusion given but empty must not switch
    // generate to a rule's draw, which would use the bytes differently and give other passwords.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"generate", "40", "-n", "3"},
          std::vector<std::string>{"generate", "-n", "3", "40", "--entropy"},
          std::vector<std::string>{"generate", "-x", "", "40", "-n3"},
          std::vector<std::string>{"generate", "--exclude=", "--number=3", "--", "40"}}) {
        SCOPED_TRACE(Joined(arguments));
        const Result result = RunWith(arguments, "", {DrawNumber, ScriptedBytes(5)});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, before);
    }
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"secure"}, std::vector<std::string>{"secure", "--entropy"},
          std::vector<std::string>{"secure", "-x", "", "--side", "both"}}) {
        SCOPED_TRACE(Joined(arguments));
        // A new script for each spelling, as a run uses up its six draws.
        const ScriptedDraw draws = SixDraws();
        const Result result =
            RunWith(arguments, "sunflower\n", {draws.Operation(), ScriptedBytes(5)});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "!aZsunflower1|T\n");
        // Exactly three draws a side: a seventh, or a draw taken and thrown away, would shift
        // every later character even where this output still looked right.
        EXPECT_EQ(draws.Taken(), 6u);
    }
}

// ---- writing standard output ------------------------------------------------

// A stand-in for write(2) that takes at most `most` bytes a call and fails
// with EINTR every `interruptEvery`-th call (0: never), keeping what it took.
struct ShortWrites {
    // The most bytes one call accepts; a larger request is cut to this size, as a pipe may do.
    std::size_t most = 1;
    // With 3, calls 3, 6, 9 and so on are interrupted. A value of 1 would interrupt each call, and
    // a writer that tries again would not get to an end.
    int interruptEvery = 0;
    // Counts interrupted calls as well, which is what makes the one after an interruption go
    // through.
    int calls = 0;
    std::string taken;

    // The returned function keeps a pointer to this object, so the object has to stay in place and
    // alive as long as the FdOutput that uses it.
    FdOutput::WriteFunction Function() {
        return [this](int, const char* bytes, std::size_t size) -> std::ptrdiff_t {
            ++calls;
            if (interruptEvery != 0 && calls % interruptEvery == 0) {
                // As write(2) reports it: -1 with the reason in errno. Nothing is added to
                // `taken`, so the caller must offer the same bytes again.
                errno = EINTR;
                return -1;
            }
            const std::size_t n = std::min(size, most);
            taken.append(bytes, n);
            return static_cast<std::ptrdiff_t>(n);
        };
    }
};

// Every byte reaches the stream once and in order however little each write
// takes, a single byte included, and an interrupted write is tried again.
TEST(CliOutput, ShortAndInterruptedWritesDeliverEveryByteOnce) {
    std::string text(150 * 1024, '\0');
    // A pattern that repeats every 23 bytes, which divides neither the buffer size nor the write
    // sizes used here. 4096 bytes are 178 repeats and 2 over, so a block lost, doubled or swapped
    // shifts the pattern and shows up in the comparison.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 23);
    // Single bytes, single bytes with interruptions, an odd size that fits no buffer evenly, and
    // large pieces with every second call interrupted.
    for (const auto& [most, interruptEvery] :
         std::vector<std::pair<std::size_t, int>>{{1, 0}, {1, 3}, {7, 0}, {4096, 2}}) {
        SCOPED_TRACE(std::to_string(most) + " a write, EINTR every " +
                     std::to_string(interruptEvery));
        ShortWrites writes;
        writes.most = most;
        writes.interruptEvery = interruptEvery;
        {
            // Descriptor 1 is only handed on to the function, which ignores it, so the test writes
            // nothing to the real standard output.
            FdOutput out(1, writes.Function());
            // For single-byte writes the text is cut to 70,000 bytes, which limits the number of
            // calls but is still more than one 64 KiB buffer.
            out.Write(most == 1 ? text.substr(0, 70000) : text);
            out.Put('\n');
            EXPECT_TRUE(out.Flush());
            EXPECT_EQ(out.Error(), 0);
        }
        // By now `out` has been destroyed, so bytes written a second time on the way out would be
        // counted here as well.
        const std::string expected = (most == 1 ? text.substr(0, 70000) : text) + "\n";
        EXPECT_EQ(writes.taken.size(), expected.size());
        EXPECT_EQ(FirstDifference(writes.taken, expected), std::string::npos);
    }
}

// A write that takes nothing, or fails, ends the output with its error;
// later writes are dropped.
TEST(CliOutput, AWriteThatTakesNothingOrFailsIsAnError) {
    // Each tuple is what the write returns, the errno it leaves and the error the output must
    // report. A return of 0 carries no reason of its own and is reported as EIO; trying it again
    // could go on for ever.
    for (const auto& [result, error, expected] : std::vector<std::tuple<std::ptrdiff_t, int, int>>{
             {0, 0, EIO}, {-1, ENOSPC, ENOSPC}, {-1, EPIPE, EPIPE}}) {
        SCOPED_TRACE(expected);
        int calls = 0;
        // `result` and `error` are captured by initialisers because C++17 does not let a lambda
        // capture structured bindings by name.
        FdOutput out(1, [&, result = result, error = error](int, const char*, std::size_t) {
            ++calls;
            errno = error;
            return result;
        });
        out.Write("some bytes");
        EXPECT_FALSE(out.Flush());
        EXPECT_EQ(out.Error(), expected);
        out.Write("more");
        // The error stays: a flush after it fails again without another attempt to write.
        EXPECT_FALSE(out.Flush());
        // One call in all, so the failed bytes were not offered again and "more" did not reach the
        // descriptor.
        EXPECT_EQ(calls, 1);
    }
}

// ---- generate ----------------------------------------------------------------

// The passwords are the bulk draw's characters in order, one line each, also
// where a line runs on from one output buffer (64 KiB) into the next.
TEST(CliGenerate, PasswordsAreTheBulkDrawsCharactersOneALine) {
    // The same sizes as in the rules' test, with 3 by 2 as the small case that stays within one
    // buffer.
    for (const auto& [length, count] : std::vector<std::pair<std::size_t, std::size_t>>{
             {3, 2}, {1, 70000}, {16, 5000}, {9999, 14}}) {
        SCOPED_TRACE(length);
        std::string characters(length * count, '\0');
        // Draws all characters of all passwords at once and cuts them into lines afterwards. The
        // program may fill its buffers in pieces of any size, but the pieces together have to be
        // this one sequence, with no character skipped at a line or buffer end.
        BulkDraw(ScriptedBytes(5)).Fill(characters.data(), characters.size());
        std::string expected;
        for (std::size_t line = 0; line < count; ++line)
            expected.append(characters, line * length, length).append("\n");

        // Here no class or exclusion is given, so the whole table is drawn from and the bytes
        // alone decide the output.
        const Result result =
            RunWith({"generate", std::to_string(length), "-n", std::to_string(count)}, "",
                    {DrawNumber, ScriptedBytes(5)});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(FirstDifference(result.out, expected), std::string::npos);
    }
}

TEST(CliGenerate, ShapeAndAlphabetWithTheRealDraw) {
    // The characters that may appear, taken from the table itself; as a set it holds a character
    // listed twice only once.
    std::set<char> alphabet;
    for (const CharacterEntry& entry : CharacterTable)
        alphabet.insert(entry.character);
    for (const auto& [length, count] :
         std::vector<std::pair<int, int>>{{1, 200}, {40, 50}, {9999, 2}}) {
        SCOPED_TRACE(length);
        // No scripted randomness, so this run goes through the real draw. Nothing can be said of
        // the text beyond its length, its lines and its characters.
        const Result result =
            RunWith({"generate", std::to_string(length), "-n", std::to_string(count)}, "");
        ASSERT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        // Lines would return the same list without the last line feed, so it is checked here.
        ASSERT_EQ(result.out.back(), '\n');
        const auto lines = Lines(result.out);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(count));
        for (const std::string& line : lines) {
            ASSERT_EQ(line.size(), static_cast<std::size_t>(length));
            for (const char c : line)
                ASSERT_EQ(alphabet.count(c), 1u) << "code " << int(c);
        }
        // Passwords of one character are left out: 200 of them from 62 letters and digits and 30
        // symbols are bound to repeat.
        if (length > 1) { // 40 or more random characters never repeat in practice
            EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
        }
    }
}

TEST(CliGenerate, StopsAtTheFirstFailedWrite) {
    // The two errors end the run alike, with the same status and after one delivery. They differ
    // only in whether a message is written.
    for (const int error : {EPIPE, ENOSPC}) {
        SCOPED_TRACE(error);
        StringOutput out(error);
        StringOutput err;
        Streams streams{out, err, [](std::string&) { return 0; }};
        // ScriptedBytes adds up here how many bytes the run asked for, which shows how far
        // generating went before it stopped.
        std::size_t asked = 0;
        // The largest count there is: a run that carried on after the failure would not end, so
        // that the test finishes at all is part of the check.
        EXPECT_EQ(cli::Run({"generate", "16", "-n", "9223372036854775807"}, streams,
                           {DrawNumber, ScriptedBytes(1, &asked)}),
                  ExitStatus::kInputOutput);
        static_cast<void>(err.Flush()); // the capture takes every byte
        // Random bytes for one buffer's worth of passwords at most.
        EXPECT_LT(asked, 256u * 1024);
        // The failed delivery was neither repeated nor followed by another.
        EXPECT_EQ(out.deliveries, 1);
        if (error == EPIPE) {
            EXPECT_EQ(err.text, ""); // a reader that left is no error to report
        } else {
            EXPECT_EQ(err.text, "vaskerel-cli: cannot write standard output: No space left on "
                                "device\n");
        }
    }
}

// ---- secure --------------------------------------------------------------------

TEST(CliSecure, EachSideThroughTheSecuringRun) {
    // One script, three placements: left and right both receive the first three draws, "!aZ", and
    // both sides together add "1|T" on the right. The last row shows that both is the default.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"secure", "--side", "left"}, "!aZsunflower\n"},
        {{"secure", "--side", "right"}, "sunflower!aZ\n"},
        {{"secure", "--side", "both"}, "!aZsunflower1|T\n"},
        {{"secure"}, "!aZsunflower1|T\n"},
    };
    for (const auto& [arguments, expected] : cases) {
        SCOPED_TRACE(Joined(arguments));
        const ScriptedDraw draws = SixDraws();
        const Result result = RunWith(arguments, "sunflower\n", {draws.Operation()});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.err, "");
    }
}

TEST(CliSecure, SecureFormAnswers) {
    // "pa55" holds digits, so it counts as already secure and --if-secure decides. With go-on it
    // is treated like any other password.
    const ScriptedDraw goOnDraws = SixDraws();
    const Result goOn = RunWith({"secure", "--if-secure", "go-on", "--side", "left"}, "pa55\n",
                                {goOnDraws.Operation()});
    EXPECT_EQ(goOn.status, 0);
    EXPECT_EQ(goOn.out, "!aZpa55\n");
    EXPECT_EQ(goOn.err, "");

    const ScriptedDraw stopDraws = SixDraws();
    const Result stop =
        RunWith({"secure", "--if-secure", "stop"}, "pa55\n", {stopDraws.Operation()});
    // Stopping is an answer and not an error: the status is 0 and standard output still gets its
    // one line, left empty. No draw is taken, so the choice is made before any random character is
    // asked for.
    EXPECT_EQ(stop.status, 0);
    EXPECT_EQ(stop.out, "\n"); // no secured text, as after No
    EXPECT_EQ(stop.err, "");
    EXPECT_EQ(stopDraws.Taken(), 0u);
}

TEST(CliSecure, ReportFollowsTheSecuredText) {
    using namespace ReportTexts;
    const ScriptedDraw draws = SixDraws();
    const Result plain =
        RunWith({"secure", "--side", "right", "--report"}, "sunflower\n", {draws.Operation()});
    EXPECT_EQ(plain.status, 0);
    // The secured text comes first on its own line, then the reminder, the advice and the
    // comparison, with a blank line between each. The comparison quotes the password as read and
    // as secured. The texts come from ReportTexts, so this checks their order and spacing and not
    // their wording.
    EXPECT_EQ(plain.out, std::string("sunflower!aZ\n") + kReminder + "\n\n" + kAdvice + "\n\n" +
                             kComparisonBefore + "sunflower" + kComparisonBetween + "sunflower!aZ" +
                             kComparisonAfter + "\n");

    // A password of secure form gets the praise alone, after Yes or No.
    for (const char* answer : {"go-on", "stop"}) {
        SCOPED_TRACE(answer);
        const ScriptedDraw moreDraws = SixDraws();
        const Result praised = RunWith({"secure", "--report", "--if-secure", answer}, "pa55\n",
                                       {moreDraws.Operation()});
        // With stop there is no secured text, but its line is still printed, empty, ahead of the
        // praise. With go-on no side is given, so both sides get their three characters.
        const std::string secured = std::string(answer) == "stop" ? "" : "!aZpa551|T";
        EXPECT_EQ(praised.out, secured + "\n" + kPraise + "\n");
    }
}

TEST(CliSecure, EmptyPasswordIsRefused) {
    // No input at all, and a line with nothing on it: once the final line feed is removed both are
    // the empty password.
    for (const char* input : {"", "\n"}) {
        const ScriptedDraw draws = SixDraws();
        const Result result = RunWith({"secure", "--report"}, input, {draws.Operation()});
        EXPECT_EQ(result.status, ExitStatus::kRefused);
        // Not even an empty line or a report, which sets this refusal apart from the empty line
        // that --if-secure stop prints with status 0.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "vaskerel-cli: Please input your password.\n");
        EXPECT_EQ(draws.Taken(), 0u);
    }
}

TEST(CliSecure, AnUnreadablePasswordIsOneErrorLineAndNothingSecured) {
    // Two error numbers have wordings of their own, one for a line too long for a terminal and one
    // for an unpaired surrogate. Others take the system's text, so the EIO row asks strerror for
    // it and does not spell it out.
    const std::vector<std::pair<int, std::string>> cases = {
        {EMSGSIZE, "password too long for a terminal; pipe it in instead"},
        {EILSEQ, "cannot read standard input: the line holds an unpaired surrogate"},
        {EIO, std::string("cannot read standard input: ") + std::strerror(EIO)},
    };
    for (const auto& [error, line] : cases) {
        SCOPED_TRACE(error);
        const ScriptedDraw draws = SixDraws();
        StringOutput out;
        StringOutput err;
        // Fails like a reader that could not finish: no text, and the error number returned.
        // RunWith's reader succeeds in every run, so the Streams are built here.
        Streams streams{out, err, [error = error](std::string& text) {
                            text.clear();
                            return error;
                        }};
        EXPECT_EQ(cli::Run({"secure", "--report"}, streams, {draws.Operation()}),
                  ExitStatus::kInputOutput);
        static_cast<void>(err.Flush()); // the capture takes every byte
        EXPECT_EQ(out.text, "");
        EXPECT_EQ(err.text, "vaskerel-cli: " + line + "\n");
        // The input error ends the run before anything is drawn, and the report that was asked for
        // is not printed either.
        EXPECT_EQ(draws.Taken(), 0u);
    }
}

TEST(CliSecure, OnlyOneFinalLineFeedIsRemoved) {
    // Only the very last byte may go, and only if it is a line feed. A carriage return before it
    // stays in the password, as do inner line feeds and a second one at the end. The single space
    // is a password and not an empty one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc\n", "abc"},     {"abc", "abc"},         {"abc\n\n", "abc\n"},
        {"abc\r\n", "abc\r"}, {"a b\nc\n", "a b\nc"}, {" \n", " "},
    };
    for (const auto& [input, password] : cases) {
        SCOPED_TRACE(input);
        const ScriptedDraw draws = SixDraws();
        // Adding on the right leaves the password at the start of the output, directly followed by
        // the added characters, so a byte removed too many or too few at its end is visible.
        const Result result = RunWith({"secure", "--side", "right"}, input, {draws.Operation()});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, password + "!aZ\n");
    }
}

TEST(CliSecure, BytesPassThroughUnchangedHoweverLong) {
    // Characters of two, three and four bytes, and an o followed by a separate combining mark. The
    // added text must go around the bytes and not between them, and the combining pair must not be
    // merged into one character.
    const std::string nonAscii = "p\xc3\xa4sswo\xcc\x88rd\xe2\x82\xac\xf0\x9f\x94\x91";
    const ScriptedDraw draws = SixDraws();
    EXPECT_EQ(RunWith({"secure"}, nonAscii + "\n", {draws.Operation()}).out,
              "!aZ" + nonAscii + "1|T\n");

    // A million characters, two bytes each, with the report quoting it twice.
    std::string longPassword;
    // Two million bytes of alternating two-byte characters, so that a piece lost or moved by one
    // character breaks the alternation.
    for (int i = 0; i < 1000000; ++i)
        longPassword += (i % 2 == 0) ? "\xc3\xa9" : "\xc5\x93";
    const ScriptedDraw longDraws = SixDraws();
    const Result result =
        RunWith({"secure", "--report"}, longPassword + "\n", {longDraws.Operation()});
    ASSERT_EQ(result.status, 0);
    const std::string secured = "!aZ" + longPassword + "1|T";
    // Compares in place and checks only that the result is 0, so a failure does not print
    // megabytes. The length of secured.size() + 1 takes in the line feed after it.
    ASSERT_EQ(result.out.compare(0, secured.size() + 1, secured + "\n"), 0);
    const std::string quoted = std::string("'") + longPassword + ReportTexts::kComparisonBetween +
                               secured + ReportTexts::kComparisonAfter + "\n";
    // The distance from the last match to the end equals the length of `quoted`, so the report's
    // comparison is the very end of the output, both quotations are complete, and nothing follows
    // its line feed.
    EXPECT_EQ(result.out.size() - result.out.rfind(quoted), quoted.size());
}

} // namespace
} // namespace vaskerel::cli
