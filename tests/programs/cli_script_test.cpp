// SPDX-License-Identifier: MIT

// Runs the real vaskerel-cli executable as a script does, on every system it
// is built for: the same exit statuses, error lines and bytes everywhere.

#include "core/generator/charactertable.h"
#include "support/run_program.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using vaskerel::testing::Finished;
using vaskerel::testing::InputFrom;
using vaskerel::testing::Launch;
using vaskerel::testing::RunProgram;

// Launches the built programs as child processes and checks exit status, standard output and
// standard error down to the byte. A test describes a run with With, which by default feeds empty
// input through a pipe, sets further Launch fields where needed, and passes it to RunCli or
// RunProgram. The Finished that comes back is checked for a normal exit before its status and text
// are used. The tests share no state, so they can run in any order. Output sizes are asserted
// before the loops that index into the output.
Launch With(std::vector<std::string> arguments, std::string input = "",
            InputFrom from = InputFrom::Pipe) {
    Launch launch;
    launch.arguments = std::move(arguments);
    launch.input = std::move(input);
    launch.from = from;
    return launch;
}

Finished RunCli(const Launch& launch) {
    return RunProgram(VASKEREL_CLI_PATH, launch);
}

// Searches the characters the generator's own table gives for each number from 1 to
// kHighestNumber, so the test follows the table rather than keeping a second copy of it.
bool FromTheTable(char c) {
    for (int number = 1; number <= vaskerel::kHighestNumber; ++number) {
        const auto characters = vaskerel::CharactersFor(number);
        if (std::find(characters.begin(), characters.end(), c) != characters.end())
            return true;
    }
    return false;
}

TEST(CliScript, GenerateWritesTableCharactersAndLineFeeds) {
    const Finished run = RunCli(With({"generate", "20", "-n", "50"}));
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Each line is 20 characters and a line feed, 21 bytes, so line feeds belong at indexes 20,
    // 41, 62 and so on. A CR LF ending would make 1100 bytes instead of 1050.
    ASSERT_EQ(run.out.size(), 50u * 21u);
    for (std::size_t i = 0; i < run.out.size(); ++i) {
        if (i % 21 == 20) {
            ASSERT_EQ(run.out[i], '\n') << "at " << i;
        } else {
            ASSERT_TRUE(FromTheTable(run.out[i]))
                << "byte " << static_cast<int>(run.out[i]) << " at " << i;
        }
    }
}

// Every byte of the input reaches the secured text unchanged, less one final
// line feed: no end-of-file byte (0x1A), no CR LF turned into LF or back,
// whether standard input is a pipe or a file.
TEST(CliScript, SecureKeepsEveryByteFromAPipeOrAFile) {
    std::string everyByte;
    // Counting down leaves byte 0 last, next to the line feed added for the run, so a NUL at the
    // very end must survive too.
    for (int b = 255; b >= 0; --b)
        everyByte += static_cast<char>(b);
    std::string longText;
    // 307200 bytes without a line feed. The test for 7 comes first: index 35 gives 0x1A although 5
    // divides it as well, index 5 gives a carriage return and index 1 gives 'b'.
    for (std::size_t i = 0; i < 300 * 1024; ++i)
        longText += static_cast<char>(i % 7 == 0 ? '\x1a' : i % 5 == 0 ? '\r' : 'a' + i % 26);
    // The first literal is split because a hex escape takes all the hex digits that follow:
    // unsplit, the c and d would become part of it.
    const std::vector<std::pair<const char*, std::string>> passwords = {
        {"0x1A inside", "ab\x1a"
                        "cd"},
        {"CR LF inside, CR at the end", "one\r\ntwo\r"},
        {"every byte", everyByte},
        {"longer than any pipe", longText},
    };
    for (const InputFrom from : {InputFrom::Pipe, InputFrom::File}) {
        for (const auto& [what, password] : passwords) {
            SCOPED_TRACE(std::string(what) + (from == InputFrom::Pipe ? ", pipe" : ", file"));
            // The added line feed is the one the program removes. After the password ending in a
            // carriage return it forms a CR LF, of which the CR must stay.
            const Finished run = RunCli(With({"secure", "--side", "left"}, password + "\n", from));
            ASSERT_TRUE(run.exited);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            // Three added characters, the password and a line feed: 260 bytes for the 256 of
            // everyByte. It must be an ASSERT, since substr(3) throws on output shorter than 3
            // bytes.
            ASSERT_EQ(run.out.size(), 3 + password.size() + 1);
            // Compared inside EXPECT_TRUE, as EXPECT_EQ would print the long strings on a failure.
            EXPECT_TRUE(run.out.substr(3, password.size()) == password);
            EXPECT_EQ(run.out.back(), '\n');
        }
    }
}

TEST(CliScript, ReportParagraphsEndInLineFeedsAlone) {
    const Finished run = RunCli(With({"secure", "--report"}, "sunflower\n"));
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    // The input holds no carriage return, so one found here could only come from the way the
    // output is written.
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
    EXPECT_NE(run.out.find("sunflower"), std::string::npos);
    EXPECT_GE(std::count(run.out.begin(), run.out.end(), '\n'), 4);
}

TEST(CliScript, TheNullDevice) {
    // Nothing to read is an empty password, as from /dev/null: refused.
    const Finished empty = RunCli(With({"secure"}, "", InputFrom::NullDevice));
    ASSERT_TRUE(empty.exited);
    // An empty password gives status 1, apart from the 2 of a usage error.
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "vaskerel-cli: Please input your password.\n");

    Launch discarded = With({"generate", "16", "-n", "1000"});
    discarded.outputToNullDevice = true;
    const Finished run = RunCli(discarded);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

TEST(CliScript, AReaderThatLeavesEndsTheRunQuietly) {
    // As `vaskerel-cli generate -n 1000000 | head -1`, where no signal ends
    // the program: status 3 and no message.
    Launch launch = With({"generate", "-n", "1000000"});
    // A million lines of 17 bytes are far more than a pipe holds, so the program is still writing
    // when its reader goes away.
    launch.leaveAfterFirstLine = true;
    const Finished run = RunCli(launch);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "");
    // With no LENGTH given, the first line feed at index 16 also pins the default length of 16.
    EXPECT_EQ(run.out.find('\n'), 16u);
}

TEST(CliScript, UsageErrorsAreOneLineAndStatusTwo) {
    // Arguments with the exact error line expected; an empty line leaves only the general checks
    // below. In the last case the two -x lists must add up: the second spares e, h, n, r, t and u,
    // which are the letters of the first, so only together do they empty the lower case that -l
    // allows.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "vaskerel-cli: missing command (generate or secure); try 'vaskerel-cli --help'\n"},
        {{"hunter2"},
         "vaskerel-cli: unknown command; the commands are generate and secure (see "
         "'vaskerel-cli --help')\n"},
        {{"secure", "hunter2"}, ""},
        {{"secure", "--side", "up"}, ""},
        {{"generate", "10000"}, ""},
        {{"generate", "-n", "0"}, ""},
        // A rule that cannot be met, before the first of many passwords.
        {{"generate", "-d", "-x", "0123456789", "-n", "1000000", "--entropy"},
         "vaskerel-cli: generate: the exclusions leave no character for a password\n"},
        {{"generate", "12", "--bits=20"},
         "vaskerel-cli: generate: a LENGTH and --bits together: give one or the other\n"},
        {{"generate", "3", "--every-class"},
         "vaskerel-cli: generate: --every-class: a length of 3 cannot hold 4 classes\n"},
        {{"generate", "-lq"}, "vaskerel-cli: generate: unknown option '-lq'\n"},
        {{"secure", "-x", "hunter2", "-l", "-x", "abcdfgijklmopqsvwxyz"},
         "vaskerel-cli: secure: the exclusions leave no character for a password\n"},
    };
    for (const auto& [arguments, line] : cases) {
        SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.back());
        // A usable password is on standard input, so a failure of secure comes from its arguments
        // and not from an empty password.
        const Finished run = RunCli(With(arguments, "x\n"));
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        if (!line.empty()) {
            EXPECT_EQ(run.err, line);
        }
        // rfind from position 0 can match only at the start, which makes this a prefix check.
        EXPECT_EQ(run.err.rfind("vaskerel-cli: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // A word typed in the wrong place may be a password, so the message must not repeat it.
        EXPECT_EQ(run.err.find("hunter2"), std::string::npos) << run.err;
    }
}

// Plain ASCII ranges do not depend on the locale, and a negative char just falls outside them,
// where std::isalnum would need a cast first.
bool Alphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The site rules as a script uses them: the passwords on standard output
// and the strength alone on standard error; the characters of -x reach the
// program as typed, quotes and backslashes included.
TEST(CliScript, SiteRulesAndTheStrengthLine) {
    const Finished letters =
        RunCli(With({"generate", "20", "-n", "50", "-l", "-u", "-d", "--entropy"}));
    ASSERT_TRUE(letters.exited);
    EXPECT_EQ(letters.status, 0);
    // 62 characters are allowed, so 20 of them give 20 x log2(62) = 119.08 bits. The figure is for
    // one password and is printed once, not 50 times.
    EXPECT_EQ(letters.err, "119.1 bits\n");
    ASSERT_EQ(letters.out.size(), 50u * 21u);
    for (std::size_t i = 0; i < letters.out.size(); ++i) {
        if (i % 21 == 20) {
            ASSERT_EQ(letters.out[i], '\n') << "at " << i;
        } else {
            ASSERT_TRUE(Alphanumeric(letters.out[i])) << "at " << i;
        }
    }

    // The same options grouped, as a script may write them.
    const Finished grouped = RunCli(With({"generate", "-ludn5", "20", "--entropy"}));
    ASSERT_TRUE(grouped.exited);
    EXPECT_EQ(grouped.status, 0);
    EXPECT_EQ(grouped.err, "119.1 bits\n");
    EXPECT_EQ(grouped.out.size(), 5u * 21u);

    // Serves both as the -x argument and as the set to search for, so a character lost or altered
    // by quoting on the way could turn up in a password.
    const std::string left = "\\'\" 0Oo1lI|";
    const Finished every = RunCli(
        With({"generate", "8", "-n", "300", "--every-class", "--exclude-similar", "-x", left}));
    ASSERT_TRUE(every.exited);
    EXPECT_EQ(every.status, 0);
    EXPECT_EQ(every.err, "");
    ASSERT_EQ(every.out.size(), 300u * 9u);
    for (std::size_t line = 0; line < 300; ++line) {
        const std::string password = every.out.substr(line * 9, 8);
        EXPECT_EQ(password.find_first_of(left), std::string::npos) << password;
        EXPECT_NE(password.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
        EXPECT_NE(password.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
        EXPECT_NE(password.find_first_of("0123456789"), std::string::npos);
        // The fourth class is whatever is neither a letter nor a digit.
        EXPECT_TRUE(std::any_of(password.begin(), password.end(), [](char c) {
            return !Alphanumeric(c);
        })) << password;
    }

    const Finished bits = RunCli(With({"generate", "--bits=128", "--entropy"}));
    ASSERT_TRUE(bits.exited);
    EXPECT_EQ(bits.status, 0);
    // The length is rounded up to reach the bits asked for: 20 characters give 130.3, about 6.5
    // each, and 19 would give about 123.8, short of 128.
    EXPECT_EQ(bits.out.size(), 21u);
    EXPECT_EQ(bits.err, "130.3 bits\n");

    const Finished secured =
        RunCli(With({"secure", "-d", "--side", "left", "--entropy"}, "sunflower\n"));
    ASSERT_TRUE(secured.exited);
    EXPECT_EQ(secured.status, 0);
    // Only the three added digits count, 3 x log2(10) = 9.97, and nothing is credited for the
    // password itself.
    EXPECT_EQ(secured.err, "10.0 bits\n");
    ASSERT_EQ(secured.out.size(), 13u);
    EXPECT_EQ(secured.out.substr(3), "sunflower\n");
    // The first character that is not a digit is at index 3, so the three before it are all
    // digits.
    EXPECT_EQ(secured.out.find_first_not_of("0123456789"), 3u);
}

TEST(CliScript, VersionAndHelp) {
    const Finished version = RunCli(With({"--version"}));
    ASSERT_TRUE(version.exited);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("vaskerel-cli (vaskerel) ") + VASKEREL_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    // Standard input is empty here, which secure alone refuses with status 1; asking for help must
    // succeed without a password.
    const Finished help = RunCli(With({"secure", "--help"}));
    ASSERT_TRUE(help.exited);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: vaskerel-cli secure", 0), 0u);
    EXPECT_EQ(help.out.find('\r'), std::string::npos);
    EXPECT_EQ(help.err, "");
}

#ifdef VASKEREL_PROGRAM_PATH
// The window program's own options, which need no display: on Windows a
// windowed program, whose output reaches a pipe all the same.
TEST(WindowProgramScript, HelpVersionAndRefusal) {
    // RunCli is tied to the command line program, so these runs call RunProgram with the other
    // path.
    const Finished version = RunProgram(VASKEREL_PROGRAM_PATH, With({"--version"}));
    ASSERT_TRUE(version.exited);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("vaskerel ") + VASKEREL_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    const Finished help = RunProgram(VASKEREL_PROGRAM_PATH, With({"-h"}));
    ASSERT_TRUE(help.exited);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: vaskerel [--help | --version]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.out.find('\r'), std::string::npos);
    EXPECT_EQ(help.err, "");

    const Finished refused = RunProgram(VASKEREL_PROGRAM_PATH, With({"--anything"}));
    ASSERT_TRUE(refused.exited);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "vaskerel: unknown option '--anything' (try 'vaskerel --help')\n");
}
#endif

} // namespace
