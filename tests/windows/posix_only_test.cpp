// SPDX-License-Identifier: MIT

// The tests of the Linux build that need what only a POSIX system has. A
// Windows build runs this list instead, each test skipped with its reason,
// so that its test run shows what it leaves unchecked and why.

#include <gtest/gtest.h>

namespace {

#define VASKEREL_POSIX_ONLY(suite, name, reason)                                                   \
    TEST(suite, name) {                                                                            \
        GTEST_SKIP() << reason;                                                                    \
    }

constexpr const char* kFork =
    "fork(2): Windows starts every process afresh and has no child that could "
    "inherit the parent's random bits";
VASKEREL_POSIX_ONLY(DrawNumber, AForkedChildDoesNotRepeatItsParentsDraws, kFork)

VASKEREL_POSIX_ONLY(ProcessHardening, ForbidsCoreDumpsAndAttaching,
                    "setrlimit(2) and prctl(2) in a forked child; "
                    "ProcessHardening.NoDumpAndNoReadingFromOutside checks the Windows hardening")

constexpr const char* kDescriptors =
    "pipe(2), memfd_create(2) and a directory opened for reading are POSIX; "
    "CliScript feeds vaskerel-cli.exe a pipe and a file instead";
VASKEREL_POSIX_ONLY(CliReadAll, TakesEveryByteOfAPipe, kDescriptors)
VASKEREL_POSIX_ONLY(CliReadAll, TakesEveryByteOfAFile, kDescriptors)
VASKEREL_POSIX_ONLY(CliReadAll, ADirectoryGivesItsErrorAndNoText, kDescriptors)

constexpr const char* kForkExec =
    "starts the program with fork(2) and execv(3); CliScript runs the same cases on every system";
VASKEREL_POSIX_ONLY(CliProgram, GenerateWritesPasswordsAndNothingElse, kForkExec)
VASKEREL_POSIX_ONLY(CliProgram, SecureReadsStandardInput, kForkExec)
VASKEREL_POSIX_ONLY(CliProgram, HelpAndVersionReachStandardOutput, kForkExec)
VASKEREL_POSIX_ONLY(CliProgram, UsageErrorsKeepArgumentsOfSecureOffStandardError, kForkExec)
VASKEREL_POSIX_ONLY(CliProgram, UnreadableInputEndsWithItsLine,
                    "standard input opened on a directory: Windows cannot redirect one")
VASKEREL_POSIX_ONLY(CliProgram, AReaderThatLeavesEndsTheRunQuietly,
                    "SIGPIPE: Windows has no signals; "
                    "CliScript.AReaderThatLeavesEndsTheRunQuietly checks the closed pipe")
VASKEREL_POSIX_ONLY(CliProgram, SecureAtATerminalPromptsWithoutEcho,
                    "a pseudo-terminal (openpty(3)) and POSIX signals; cli_console_prompt "
                    "drives the Windows console prompt under Wine")
VASKEREL_POSIX_ONLY(CliProgram, SecureAtANonCanonicalTerminalReadsAnEditedLine,
                    "a pseudo-terminal (openpty(3)) left out of canonical mode (termios(3))")
VASKEREL_POSIX_ONLY(CliProgram, SecureAtATerminalMovedToTheBackgroundStillEnds,
                    "a pseudo-terminal (openpty(3)), its foreground process group and POSIX "
                    "signals")
VASKEREL_POSIX_ONLY(CliProgram, WaitingForThePasswordItCannotDumpCore,
                    "RLIMIT_CORE and /proc/PID/limits; Windows writes no core file, and "
                    "ProcessHardening.NoDumpAndNoReadingFromOutside checks its hardening")
VASKEREL_POSIX_ONLY(CliProgram, OutOfMemoryIsAnErrorLine,
                    "RLIMIT_AS in a forked child: Windows has no such limit of its own "
                    "(a job object's would stand in; not tried here)")
VASKEREL_POSIX_ONLY(CliProgram, AFailedHardeningIsOneWarningLine,
                    "a seccomp(2) filter that makes prctl(2) fail")

// The window program's Linux side: its install tree and package, and the
// display it looks for. WindowProgramScript runs its command line on every
// system, and window_program_on_x starts it under Wine on an X server.
VASKEREL_POSIX_ONLY(LinuxBuild, InstallTree,
                    "install_tree: the launcher, AppStream metadata, icons and manual pages of a "
                    "Linux desktop, checked with desktop-file-validate and appstreamcli")
VASKEREL_POSIX_ONLY(LinuxBuild, DebianPackage,
                    "debian_package: the .deb files, built twice and checked by lintian")
VASKEREL_POSIX_ONLY(LinuxBuild, CommandLineWithoutADisplay,
                    "command_line: the line about DISPLAY and WAYLAND_DISPLAY, which Windows "
                    "does not read; a desktop is always there")

} // namespace
