// SPDX-License-Identifier: MIT

// Runs the real vaskerel-cli executable: exit statuses, standard output and
// standard error as a script sees them.

#include "support/sanitizers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct Finished {
    bool exited = false;
    int status = -1; // exit status, or the signal that ended it
    std::string out;
    std::string err;
};

// Runs the program with `arguments`, feeds it `input` and collects both of
// its outputs. With `closeAfterFirstLine` the reading end of standard output
// is closed as soon as one line has arrived, as `| head -1` does. The
// program starts with SIGPIPE at `sigpipe`, and with standard input opened
// from `inputPath` in place of `input` when that is given.
Finished RunProgram(const std::vector<std::string>& arguments, const std::string& input = "",
                    bool closeAfterFirstLine = false, void (*sigpipe)(int) = SIG_DFL,
                    const char* inputPath = nullptr) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        const int inFd = inputPath != nullptr ? open(inputPath, O_RDONLY) : in[0];
        if (inFd < 0)
            _exit(126);
        dup2(inFd, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        std::signal(SIGPIPE, sigpipe);
        alarm(60); // a program that hangs ends by SIGALRM and fails its test
        std::vector<char*> argv{const_cast<char*>(VASKEREL_CLI_PATH)};
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(VASKEREL_CLI_PATH, argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    std::signal(SIGPIPE, SIG_IGN); // a program that stops reading must not end the test

    Finished finished;
    std::size_t fed = 0;
    int inFd = in[1], outFd = out[0], errFd = err[0];
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    }
    while (outFd >= 0 || errFd >= 0) {
        pollfd fds[3] = {{inFd, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            throw std::runtime_error("poll");
        if (inFd >= 0 && fds[0].revents != 0) {
            const ssize_t n = write(inFd, input.data() + fed, input.size() - fed);
            fed += n > 0 ? static_cast<std::size_t>(n) : 0;
            if (n < 0 || fed == input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
        for (int k : {1, 2}) {
            int& fd = k == 1 ? outFd : errFd;
            std::string& text = k == 1 ? finished.out : finished.err;
            if (fd < 0 || fds[k].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0)
                text.append(buffer, static_cast<std::size_t>(n));
            if (n <= 0 || (k == 1 && closeAfterFirstLine && text.find('\n') != std::string::npos)) {
                close(fd);
                fd = -1;
            }
        }
    }
    if (inFd >= 0)
        close(inFd);
    int status = 0;
    waitpid(pid, &status, 0);
    finished.exited = WIFEXITED(status);
    finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
    return finished;
}

TEST(CliProgram, GenerateWritesPasswordsAndNothingElse) {
    const Finished run = RunProgram({"generate", "20", "-n", "3"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.size(), 3u * 21u);
    for (std::size_t line = 0; line < 3; ++line)
        EXPECT_EQ(run.out[line * 21 + 20], '\n');
}

TEST(CliProgram, SecureReadsStandardInput) {
    const std::string password = "correct-h\xc3\xb6rse";
    const Finished run = RunProgram({"secure", "--side", "left"}, password + "\n");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.size(), 3 + password.size() + 1);
    EXPECT_EQ(run.out.substr(3), password + "\n");

    const Finished empty = RunProgram({"secure"}, "");
    ASSERT_TRUE(empty.exited);
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "vaskerel-cli: Please input your password.\n");
}

TEST(CliProgram, UnreadableInputEndsWithItsLine) {
    // A directory for standard input, as in `vaskerel-cli secure < /`.
    const Finished run = RunProgram({"secure"}, "", false, SIG_DFL, "/");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vaskerel-cli: cannot read standard input: Is a directory\n");
}

// Each of these prints and succeeds; what it prints must reach the reader.
TEST(CliProgram, HelpAndVersionReachStandardOutput) {
    const std::string version = std::string("vaskerel-cli (vaskerel) ") + VASKEREL_VERSION + "\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--version"}, version},
        {{"generate", "--version"}, version},
        {{"secure", "--version"}, version},
        {{"--help"}, "Usage: vaskerel-cli COMMAND"},
        {{"generate", "--help"}, "Usage: vaskerel-cli generate"},
        {{"secure", "--help"}, "Usage: vaskerel-cli secure"},
    };
    for (const auto& [arguments, begin] : cases) {
        SCOPED_TRACE(arguments.size() == 1 ? arguments[0] : arguments[0] + " " + arguments[1]);
        const Finished run = RunProgram(arguments);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind(begin, 0), 0u) << run.out;
        if (begin == version) {
            EXPECT_EQ(run.out, version);
        } else {
            EXPECT_EQ(run.out.back(), '\n');
            EXPECT_NE(run.out.find("--help"), std::string::npos) << "help cut short";
        }
    }
}

TEST(CliProgram, UsageErrorsKeepArgumentsOfSecureOffStandardError) {
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"secure", "hunter2"}, {"secure", "--pass=hunter2"}, {"hunter2"}}) {
        const Finished run = RunProgram(arguments, "x\n");
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("vaskerel-cli: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find("hunter2"), std::string::npos) << run.err;
    }
    const Finished tooLong = RunProgram({"generate", "10000"});
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_EQ(tooLong.out, "");
}

TEST(CliProgram, AReaderThatLeavesEndsTheRunQuietly) {
    // As in `vaskerel-cli generate -n 1000000 | head -1`: by SIGPIPE as usual,
    // or with status 3 where SIGPIPE is ignored; never a message.
    const Finished bySignal = RunProgram({"generate", "-n", "1000000"}, "", true, SIG_DFL);
    EXPECT_FALSE(bySignal.exited);
    EXPECT_EQ(bySignal.status, SIGPIPE);
    EXPECT_EQ(bySignal.err, "");

    const Finished ignored = RunProgram({"generate", "-n", "1000000"}, "", true, SIG_IGN);
    ASSERT_TRUE(ignored.exited);
    EXPECT_EQ(ignored.status, 3);
    EXPECT_EQ(ignored.err, "");
}

// ---- At a terminal, and as an attacker sees the process ----------------

// Reads what arrives on `fd` until `until` is among it, the other end is
// closed, or five seconds have passed.
void ReadUntil(int fd, std::string& text, const std::string& until) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (until.empty() || text.find(until) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return; // EIO once the terminal's last user has gone
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

bool Echoes(int terminal) {
    termios settings{};
    return tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

// `vaskerel-cli secure` with standard input and standard error on a
// pseudo-terminal, standard output a pipe (as in `vaskerel-cli secure >
// file`): the prompt and nothing typed reach the terminal, echo is off while
// the password is typed and back on however the program ends.
TEST(CliProgram, SecureAtATerminalPromptsWithoutEcho) {
    const std::string password = "hunterTwoXyz";
    struct Case {
        const char* way;
        const char* typed; // after the password
        int signal;        // sent instead, 0 for none
        bool secures;
    };
    for (const Case& c : {Case{"Enter", "\n", 0, true}, Case{"Ctrl+D twice", "\x04\x04", 0, true},
                          Case{"Ctrl+C", "\x03", 0, false}, Case{"SIGTERM", "", SIGTERM, false}}) {
        SCOPED_TRACE(c.way);
        int terminal = -1, device = -1, out[2];
        ASSERT_EQ(openpty(&terminal, &device, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            setsid();
            ioctl(device, TIOCSCTTY, 0);
            dup2(device, STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            dup2(device, STDERR_FILENO);
            for (int fd : {terminal, device, out[0], out[1]})
                close(fd);
            execl(VASKEREL_CLI_PATH, VASKEREL_CLI_PATH, "secure", "--side", "both",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(device);
        close(out[1]);
        ASSERT_TRUE(Echoes(terminal));

        std::string screen;
        ReadUntil(terminal, screen, "Password: ");
        ASSERT_EQ(screen, "Password: ");
        EXPECT_FALSE(Echoes(terminal));
        if (c.signal != 0) {
            kill(pid, c.signal);
        } else {
            const std::string keys = password + c.typed;
            ASSERT_EQ(write(terminal, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        }
        ReadUntil(terminal, screen, "");
        std::string secured;
        ReadUntil(out[0], secured, "");
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(Echoes(terminal));
        // The prompt's line ends when the typing does, so what follows
        // starts on a line of its own.
        EXPECT_EQ(screen, "Password: \r\n");
        if (c.secures) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            ASSERT_EQ(secured.size(), 3 + password.size() + 3 + 1);
            EXPECT_EQ(secured.substr(3, password.size()), password);
        } else {
            EXPECT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(secured, "");
        }
        close(terminal);
        close(out[0]);
    }
}

// One field of /proc/PID/limits, e.g. "Max core file size": its soft and
// hard limits.
std::string LimitOf(pid_t pid, const std::string& name) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line)) {
        if (line.rfind(name, 0) == 0) {
            std::istringstream fields(line.substr(name.size()));
            std::string soft, hard;
            fields >> soft >> hard;
            return soft + " " + hard;
        }
    }
    return "";
}

// Whether the process is blocked reading: its first system-call field is
// that of read(2).
bool BlockedReading(pid_t pid) {
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    std::string number;
    syscall >> number;
    return number == std::to_string(SYS_read);
}

// Started from a shell with `ulimit -c unlimited`, vaskerel-cli waiting for
// its password has dropped its core limit to nothing, hard limit included.
TEST(CliProgram, WaitingForThePasswordItCannotDumpCore) {
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        if (setrlimit(RLIMIT_CORE, &unlimited) != 0)
            _exit(126);
        dup2(in[0], STDIN_FILENO);
        close(in[0]);
        close(in[1]);
        execl(VASKEREL_CLI_PATH, VASKEREL_CLI_PATH, "secure", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    char exe[PATH_MAX] = {};
    char cli[PATH_MAX] = {};
    ASSERT_NE(realpath(VASKEREL_CLI_PATH, cli), nullptr);
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    bool blocked = false;
    for (int i = 0; i < 500 && !blocked; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const ssize_t n = readlink(link.c_str(), exe, sizeof exe - 1);
        blocked =
            n > 0 && std::string(exe, static_cast<std::size_t>(n)) == cli && BlockedReading(pid);
    }
    EXPECT_TRUE(blocked);
    EXPECT_EQ(LimitOf(pid, "Max core file size"), "0 0");
    close(in[1]); // an empty password: refused
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

// A password larger than the memory the program may take: one line on
// standard error and status 3, not an abort.
TEST(CliProgram, OutOfMemoryIsAnErrorLine) {
#ifdef VASKEREL_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than any such limit";
#endif
    int in[2], err[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(err), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit space{128u << 20, 128u << 20};
        const rlimit noCore{0, 0};
        if (setrlimit(RLIMIT_AS, &space) != 0 || setrlimit(RLIMIT_CORE, &noCore) != 0)
            _exit(126);
        dup2(in[0], STDIN_FILENO);
        dup2(err[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        for (int fd : {in[0], in[1], err[0], err[1], null})
            close(fd);
        execl(VASKEREL_CLI_PATH, VASKEREL_CLI_PATH, "secure", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(err[1]);
    std::signal(SIGPIPE, SIG_IGN);
    // Far more than the limit, until the program stops reading.
    const std::string block(1 << 20, 'a');
    for (int written = 0; written < 1024; ++written) {
        if (write(in[1], block.data(), block.size()) < 0)
            break;
    }
    close(in[1]);
    std::string error;
    ReadUntil(err[0], error, "");
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(error, "vaskerel-cli: out of memory\n");
}

// Where the system refuses the hardening (here a filter makes prctl(2)
// fail, as a sandbox might), each program says so once on standard error,
// in its own name, and goes on.
TEST(CliProgram, AFailedHardeningIsOneWarningLine) {
#ifdef VASKEREL_PROGRAM_PATH
    const std::vector<const char*> programs{VASKEREL_CLI_PATH, VASKEREL_PROGRAM_PATH};
#else
    const std::vector<const char*> programs{VASKEREL_CLI_PATH};
#endif
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            sock_filter refusePrctl[] = {
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_prctl, 0, 1),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            };
            sock_fprog filter{static_cast<unsigned short>(std::size(refusePrctl)), refusePrctl};
            if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
                _exit(126);
            dup2(err[1], STDERR_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            for (int fd : {err[0], err[1], null})
                close(fd);
            execl(program, program, "--version", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(err[1]);
        std::string error;
        ReadUntil(err[0], error, "");
        close(err[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::string name = std::string(program).substr(std::string(program).rfind('/') + 1);
        EXPECT_EQ(error.rfind(name + ": warning: ", 0), 0u) << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    }
}

} // namespace
