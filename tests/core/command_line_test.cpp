// SPDX-License-Identifier: MIT

#include "core/commandline.h"
#include "core/version.h"
#include "support/help_text.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace vaskerel {
namespace {

// Checks the command line in its two stages: ParseCommandLine sorts the arguments into an action,
// and FinishCommandLine carries that action out on the streams it is given. The first stage runs
// through a table of cases. The second goes through Finish, which parses, finishes and keeps both
// streams as strings, so a test can see which stream a text went to. The status that comes back is
// the exit status, or empty when the suite is to be opened.
struct ParseCase {
    std::vector<std::string> arguments;
    CommandAction action;
    // Empty unless the line is refused, but a refused empty argument leaves it empty too, so only
    // the action tells the two apart.
    std::string offending;
    // Chooses the wording of the refusal: "unknown option" when true, "unexpected argument" when
    // false.
    bool offendingIsOption;
};

// Names each case in the test list by its arguments.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << "arguments:";
    for (const std::string& argument : c.arguments)
        *out << " '" << argument << "'";
}

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

// Compares all three fields, so an accepted line must also leave the offending argument empty and
// its flag false.
TEST_P(ParseCommandLineTest, ReadsTheArguments) {
    const ParseCase& c = GetParam();
    const CommandLine command = ParseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.offending, c.offending);
    EXPECT_EQ(command.offendingIsOption, c.offendingIsOption);
}

using A = CommandAction;
// The rules behind the cases: options match exactly, case included; the first good option decides
// the action; after "--" even "--help" is a plain argument; a lone "-" is not an option. Where
// several arguments are wrong the first is named, as "--bogus" is before "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTest,
    ::testing::Values(
        ParseCase{{}, A::RunSuite, "", false}, ParseCase{{"--help"}, A::PrintHelp, "", false},
        ParseCase{{"-h"}, A::PrintHelp, "", false},
        ParseCase{{"--version"}, A::PrintVersion, "", false},
        ParseCase{{"--version", "--help"}, A::PrintVersion, "", false},
        ParseCase{{"--"}, A::RunSuite, "", false},
        ParseCase{{"--", "--help"}, A::Refuse, "--help", false},
        ParseCase{{"--bogus"}, A::Refuse, "--bogus", true},
        ParseCase{{"-v"}, A::Refuse, "-v", true},
        ParseCase{{"--help=all"}, A::Refuse, "--help=all", true},
        ParseCase{{"--HELP"}, A::Refuse, "--HELP", true},
        // Qt's own options are not the suite's.
        ParseCase{{"-platform"}, A::Refuse, "-platform", true},
        ParseCase{{"stray"}, A::Refuse, "stray", false}, ParseCase{{"-"}, A::Refuse, "-", false},
        ParseCase{{""}, A::Refuse, "", false}, ParseCase{{"naïve"}, A::Refuse, "naïve", false},
        // A wrong argument refuses the line even after a good one.
        ParseCase{{"--help", "stray"}, A::Refuse, "stray", false},
        ParseCase{{"--version", "--bogus", "x"}, A::Refuse, "--bogus", true}));

// What one finished command line leaves behind: the optional exit status and the text of each
// stream, kept apart.
struct Printed {
    std::optional<int> status;
    std::string out;
    std::string err;
};

Printed Finish(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const std::optional<int> status = FinishCommandLine(ParseCommandLine(arguments), out, err);
    return Printed{status, out.str(), err.str()};
}

TEST(FinishCommandLineTest, HelpAndVersionPrintOnStandardOutput) {
    const Printed help = Finish({"--help"});
    // An empty optional never equals a number, so this also proves that a status was returned.
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, UsageText());
    // Whole, byte for byte: a line lost, added or changed fails here.
    EXPECT_EQ(help.out,
              "Usage: vaskerel [--help | --version]\n"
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
              "on, 2 when the command line is wrong.\n");
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_TRUE(help.err.empty());

    // Each option on a line of its own, and every exit status of the program.
    for (const char* entry : {"-h", "--help", "--version"})
        EXPECT_TRUE(testing::ListsEntry(help.out, entry)) << entry;
    // The usage text has to list 2 for a wrong line and 1 for a missing display, so a new exit
    // status belongs in this list as well.
    for (const int status : {0, 1, 2})
        EXPECT_TRUE(testing::NamesExitStatus(help.out, status)) << "status " << status;

    const Printed version = Finish({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string(kPackageName) + " " + kPackageVersion + "\n");
    EXPECT_TRUE(version.err.empty());
}

TEST(FinishCommandLineTest, RefusalIsOneLineOnStandardErrorNamingTheArgument) {
    const Printed option = Finish({"--bogus"});
    EXPECT_EQ(option.status, 2);
    EXPECT_TRUE(option.out.empty());
    EXPECT_EQ(option.err, "vaskerel: unknown option '--bogus' (try 'vaskerel --help')\n");

    const Printed stray = Finish({"notes.txt"});
    EXPECT_EQ(stray.status, 2);
    EXPECT_EQ(stray.err, "vaskerel: unexpected argument 'notes.txt' (try 'vaskerel --help')\n");

    // What it repeats cannot drive the terminal or forge a line of its own.
    EXPECT_EQ(Finish({"file\nINJECTED line"}).err,
              "vaskerel: unexpected argument 'file\\nINJECTED line' (try 'vaskerel --help')\n");
    // Three kinds of byte, three escapes: ESC becomes octal \033, the bell becomes \a, and 9B, a
    // continuation byte with no lead byte before it, is ill-formed UTF-8 and is shown as \x9b.
    EXPECT_EQ(Finish({"--\x1b]0;pwned\a\x9b"}).err,
              "vaskerel: unknown option '--\\033]0;pwned\\a\\x9b' (try 'vaskerel --help')\n");
    // C3 AF is a well-formed sequence for a printable letter, so it passes through unchanged.
    EXPECT_EQ(Finish({"na\xc3\xafve"}).err,
              "vaskerel: unexpected argument 'na\xc3\xafve' (try 'vaskerel --help')\n");
    EXPECT_EQ(Finish({"--\xe2\x80\xae)'pleh-- lereksav' yrt("}).err,
              "vaskerel: unknown option '--\\u202e)\\'pleh-- lereksav\\' yrt(' (try 'vaskerel "
              "--help')\n");
}

// A standard output that takes nothing, as on a full disk.
class FullBuffer final : public std::streambuf {
protected:
    // The buffer has no put area, so each single character comes here, and end-of-file makes the
    // stream set its bad bit.
    int_type overflow(int_type /*c*/) override { return traits_type::eof(); }
    // Strings written in one piece come this way instead; a count of 0 where more was asked also
    // sets the bad bit.
    std::streamsize xsputn(const char* /*s*/, std::streamsize /*n*/) override { return 0; }
};

TEST(FinishCommandLineTest, AFailedWriteOfHelpOrVersionIsReportedAndFails) {
    for (const char* argument : {"--help", "--version"}) {
        FullBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        const std::optional<int> status = FinishCommandLine(ParseCommandLine({argument}), out, err);
        // The same arguments give 0 when the output can be written, so the result of the write has
        // to be looked at before the status is chosen. The message goes to the other stream, which
        // still works.
        EXPECT_EQ(status, 1) << argument;
        EXPECT_EQ(err.str(), "vaskerel: cannot write standard output\n") << argument;
    }
}

TEST(FinishCommandLineTest, NoArgumentRunsTheSuiteSilently) {
    const Printed run = Finish({});
    // An empty status tells the caller to go on and open the suite; 0 would mean that the program
    // is done.
    EXPECT_FALSE(run.status.has_value());
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(run.err.empty());
}

} // namespace
} // namespace vaskerel
