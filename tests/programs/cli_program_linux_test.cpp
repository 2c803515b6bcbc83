// SPDX-License-Identifier: MIT

// Runs the real vaskerel-cli executable: exit statuses, standard output and
// standard error as a script sees them.
//
// Skipped on Windows: starts vaskerel-cli with fork(2) and execv(3) and
// reads it through POSIX pipes; CliScript runs the cases that both systems
// share.

#include "support/run_program.h"
#include "support/sanitizers.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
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

// Replaces the calling process (a child the test forked) with vaskerel-cli
// and `arguments`.
[[noreturn]] void ExecCli(const std::vector<std::string>& arguments) {
    vaskerel::testing::ExecProgram(VASKEREL_CLI_PATH, arguments);
}

using vaskerel::testing::Finished;
using vaskerel::testing::InputFrom;
using vaskerel::testing::Launch;

// Runs vaskerel-cli with `arguments`, fed `input` through a pipe, and
// collects both of its outputs.
Finished RunCli(std::vector<std::string> arguments, std::string input = "") {
    Launch launch;
    launch.arguments = std::move(arguments);
    launch.input = std::move(input);
    return vaskerel::testing::RunProgram(VASKEREL_CLI_PATH, launch);
}

// As in `vaskerel-cli generate -n 1000000 | head -1`, with SIGPIPE's
// default action or with SIGPIPE ignored.
Finished RunIntoHead(bool sigpipeDefault) {
    Launch launch;
    launch.arguments = {"generate", "-n", "1000000"};
    launch.leaveAfterFirstLine = true;
    launch.sigpipeDefault = sigpipeDefault;
    return vaskerel::testing::RunProgram(VASKEREL_CLI_PATH, launch);
}

TEST(CliProgram, GenerateWritesPasswordsAndNothingElse) {
    const Finished run = RunCli({"generate", "20", "-n", "3"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.size(), 3u * 21u);
    for (std::size_t line = 0; line < 3; ++line)
        EXPECT_EQ(run.out[line * 21 + 20], '\n');
}

TEST(CliProgram, SecureReadsStandardInput) {
    const std::string password = "correct-h\xc3\xb6rse";
    const Finished run = RunCli({"secure", "--side", "left"}, password + "\n");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.size(), 3 + password.size() + 1);
    EXPECT_EQ(run.out.substr(3), password + "\n");

    const Finished empty = RunCli({"secure"}, "");
    ASSERT_TRUE(empty.exited);
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.err, "vaskerel-cli: Please input your password.\n");
}

// Skipped on Windows: standard input opened on a directory: Windows cannot
// redirect one.
TEST(CliProgram, UnreadableInputEndsWithItsLine) {
    // A directory for standard input, as in `vaskerel-cli secure < /`.
    Launch directory;
    directory.arguments = {"secure"};
    directory.input = "/";
    directory.from = InputFrom::Path;
    const Finished run = vaskerel::testing::RunProgram(VASKEREL_CLI_PATH, directory);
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
        const Finished run = RunCli(arguments);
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
        const Finished run = RunCli(arguments, "x\n");
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("vaskerel-cli: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find("hunter2"), std::string::npos) << run.err;
    }
    const Finished tooLong = RunCli({"generate", "10000"});
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_EQ(tooLong.out, "");
}

// An argument that a terminal would show as something else is spelled out
// in the error line: a default-ignorable character, a space other than
// U+0020, a combining mark with nothing before it. A letter keeps its marks.
TEST(CliProgram, ErrorLinesSpellOutWhatATerminalHides) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x\xcd\x8f", "x\\u034f"},
        {"1\xe3\x80\x80"
         "2",
         "1\\u30002"},
        {"\xcc\x81"
         "5",
         "\\u03015"},
        {"Gr\xc3\xbcnfeld-e\xcc\x81", "Gr\xc3\xbcnfeld-e\xcc\x81"},
    };
    for (const auto& [argument, shown] : cases) {
        SCOPED_TRACE(shown);
        const Finished run = RunCli({"generate", argument});
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vaskerel-cli: generate: invalid length '" + shown +
                               "': a whole number from 1 to 9999\n");
    }
}

// Skipped on Windows: SIGPIPE: Windows has no signals;
// CliScript.AReaderThatLeavesEndsTheRunQuietly checks the closed pipe.
TEST(CliProgram, AReaderThatLeavesEndsTheRunQuietly) {
    // As in `vaskerel-cli generate -n 1000000 | head -1`: by SIGPIPE as usual,
    // or with status 3 where SIGPIPE is ignored; never a message.
    const Finished bySignal = RunIntoHead(true);
    EXPECT_FALSE(bySignal.exited);
    EXPECT_EQ(bySignal.status, SIGPIPE);
    EXPECT_EQ(bySignal.err, "");

    const Finished ignored = RunIntoHead(false);
    ASSERT_TRUE(ignored.exited);
    EXPECT_EQ(ignored.status, 3);
    EXPECT_EQ(ignored.err, "");
}

// ---- Streams left non-blocking ---------------------------------------------

// What a run of vaskerel-cli did: its wait status and what it wrote.
struct Streamed {
    int status = -1;
    std::string out;
    std::string err;
};

// Starts vaskerel-cli with `arguments` on pipes whose ends it gets have
// O_NONBLOCK set, as a parent or an event loop may leave them: standard
// input when `input` is given, else standard output. The test feeds the
// input after `delay`, or reads the output in pieces of `piece` bytes with
// `delay` between them.
Streamed RunNonBlocking(const std::vector<std::string>& arguments, const std::string* input,
                        std::chrono::milliseconds delay, std::size_t piece = 0) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe");
    const int given = input != nullptr ? in[0] : out[1];
    if (fcntl(given, F_SETFL, fcntl(given, F_GETFL) | O_NONBLOCK) != 0)
        throw std::runtime_error("fcntl");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        ExecCli(arguments);
    }
    for (int fd : {in[0], out[1], err[1]})
        close(fd);
    std::signal(SIGPIPE, SIG_IGN);
    std::thread feeder([&] {
        if (input != nullptr) {
            std::this_thread::sleep_for(delay);
            for (std::size_t sent = 0; sent < input->size();) {
                const ssize_t n = write(in[1], input->data() + sent, input->size() - sent);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
        }
        close(in[1]);
    });
    Streamed run;
    std::string buffer(piece > 0 ? piece : 65536, '\0');
    for (ssize_t n; (n = read(out[0], buffer.data(), buffer.size())) > 0;) {
        run.out.append(buffer.data(), static_cast<std::size_t>(n));
        if (piece > 0)
            std::this_thread::sleep_for(delay);
    }
    for (ssize_t n; (n = read(err[0], buffer.data(), buffer.size())) > 0;)
        run.err.append(buffer.data(), static_cast<std::size_t>(n));
    feeder.join();
    close(out[0]);
    close(err[0]);
    if (waitpid(pid, &run.status, 0) != pid)
        throw std::runtime_error("waitpid");
    return run;
}

// A password that arrives late on a standard input left non-blocking is
// waited for, not taken for a failed read.
TEST(CliProgram, SecureWaitsForAPasswordOnANonBlockingPipe) {
    const std::string password = "late-password";
    const std::string input = password + "\n";
    const Streamed run =
        RunNonBlocking({"secure", "--side", "left"}, &input, std::chrono::milliseconds(300));
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.size(), 3 + input.size()) << run.out;
    EXPECT_EQ(run.out.substr(3), input);
}

// A slow reader of a standard output left non-blocking gets every byte.
TEST(CliProgram, GenerateDeliversEveryByteToASlowNonBlockingReader) {
    const Streamed run = RunNonBlocking({"generate", "9999", "-n", "300"}, nullptr,
                                        std::chrono::milliseconds(1), 4096);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.size(), 3000000u);
    for (std::size_t line = 0; line < 300; ++line)
        ASSERT_EQ(run.out[line * 10000 + 9999], '\n') << "line " << line;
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

// The state letter of /proc/PID/stat: 'T' for a stopped process.
char StateOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

// Whether the process is blocked in ppoll(2): its first system-call field is
// that of ppoll.
[[maybe_unused]] bool WaitsInPoll(pid_t pid) {
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    std::string number;
    syscall >> number;
    return number == std::to_string(SYS_ppoll);
}

// Whether `signal` waits to be delivered to the process, to one of its
// threads or to it as a whole.
[[maybe_unused]] bool Pending(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const unsigned long long bit = 1ULL << (signal - 1);
    bool pending = false;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
            pending = pending || (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
    }
    return pending;
}

// The terminal that the stand-in shell below leads, for its handler of
// SIGUSR1.
int g_shellTerminal = -1;

// What the stand-in shell does before it starts the program.
enum class Setup {
    Plain,
    HangUpIgnored, // starts it with SIGHUP ignored, as nohup does
    // SIGHUP ignored too, and standard error a pipe of its own, as in
    // `trap '' HUP; vaskerel-cli secure 2> errors`: what the program says
    // once the terminal has gone can still be read
    HangUpIgnoredErrorsApart,
    NonCanonical, // leaves the terminal out of canonical mode, as `stty -icanon` does
    // standard input the terminal opened for reading only, and standard
    // error a pipe of its own, as in `vaskerel-cli secure < /dev/tty 2> errors`
    ReadOnlyErrorsApart,
    // starts it in the background with SIGTTIN and SIGTTOU ignored, as in
    // `trap '' TTIN TTOU; vaskerel-cli secure &`: the terminal refuses it
    // every read, with EIO
    BackgroundReadsRefused
};

// `vaskerel-cli secure` run as an interactive shell runs a job: a stand-in
// shell leads a session on a pseudo-terminal and starts the program in a
// process group of its own, in the foreground, with standard input and
// standard error on the terminal and standard output a pipe (as in
// `vaskerel-cli secure > file`). The test types at the terminal's other
// end, and holds the terminal open as the shell does, so that what the
// program leaves on the terminal's input can be read once it has gone.
class TerminalJob {
public:
    explicit TerminalJob(Setup setup = Setup::Plain) {
        if (openpty(&m_terminal, &m_device, nullptr, nullptr, nullptr) != 0 || pipe(m_out) != 0 ||
            pipe(m_err) != 0 || pipe(m_status) != 0)
            throw std::runtime_error("openpty");
        if (setup == Setup::NonCanonical) {
            termios settings{};
            tcgetattr(m_device, &settings);
            settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
            tcsetattr(m_device, TCSANOW, &settings);
        }
        m_shell = fork();
        if (m_shell == 0)
            RunShell(setup);
        close(m_out[1]);
        close(m_err[1]);
        close(m_status[1]);
    }
    ~TerminalJob() {
        if (!m_finished && m_job > 0)
            kill(m_job, SIGKILL);
        for (int fd : {m_terminal, m_device, m_out[0], m_err[0], m_status[0]})
            close(fd);
        waitpid(m_shell, nullptr, 0);
    }
    TerminalJob(const TerminalJob&) = delete;
    TerminalJob& operator=(const TerminalJob&) = delete;

    // Reads what the terminal shows until `text` is among it; false if it
    // has not come within ten seconds.
    bool Shows(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_screen.find(text) == std::string::npos) {
            if (!ReadSome(m_terminal, m_screen, deadline))
                return false;
        }
        if (m_job <= 0 && tcgetpgrp(m_terminal) != m_shell)
            m_job = tcgetpgrp(m_terminal); // the job leads its process group
        return true;
    }

    // Types `keys`; they have reached the terminal's input when it returns.
    void Type(const std::string& keys) {
        for (std::size_t done = 0; done < keys.size();) {
            const ssize_t n = write(m_terminal, keys.data() + done, keys.size() - done);
            if (n <= 0)
                throw std::runtime_error("write");
            done += static_cast<std::size_t>(n);
        }
        // Polling the terminal's own side hands what is on its way to the
        // line discipline before it answers.
        pollfd ready{m_device, POLLIN, 0};
        poll(&ready, 1, 0);
    }

    void Signal(int signal) const { kill(m_job, signal); }

    // Waits until the program, sent `signal`, waits for input again with
    // the signal gone (ignored, or taken by a handler and returned from);
    // false if it ends instead, or has not within ten seconds.
    bool WaitsForInputAgain([[maybe_unused]] int signal) const {
        for (int i = 0; i < 1000; ++i) {
            if (kill(m_job, 0) != 0)
                return false; // ended
#ifdef VASKEREL_EMULATOR
            // qemu-user's own system calls are all that /proc shows.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return kill(m_job, 0) == 0;
#else
            if (WaitsInPoll(m_job) && !Pending(m_job, signal))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
#endif
        }
        return false;
    }

    // Resizes the terminal, which sends its foreground SIGWINCH.
    bool Resize(unsigned short rows, unsigned short columns) const {
        winsize size{};
        size.ws_row = rows;
        size.ws_col = columns;
        return ioctl(m_terminal, TIOCSWINSZ, &size) == 0;
    }

    // Closes the side the test types at, as a terminal window that is shut
    // does: the terminal hangs up.
    void HangUp() {
        close(m_terminal);
        m_terminal = -1;
    }

    // Waits until the program has read all that was typed and handed over
    // (a line, or what Ctrl+D ended); false if it has not within ten seconds.
    bool HasRead() const {
        for (int i = 0; i < 1000; ++i) {
            int waiting = -1;
            if (ioctl(m_device, FIONREAD, &waiting) == 0 && waiting == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The shell takes the terminal's foreground from the program, which goes
    // on running in the background; false if that has not happened within
    // ten seconds.
    bool MoveToBackground() const {
        kill(m_shell, SIGUSR1);
        for (int i = 0; i < 1000; ++i) {
            if (tcgetpgrp(m_terminal) != m_job)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Waits until the program has stopped; false if it does not within ten
    // seconds.
    bool Stops() const {
        for (int i = 0; i < 1000; ++i) {
            if (StateOf(m_job) == 'T')
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Waits for the program to end and returns its wait status; then the
    // screen and standard output hold all it wrote.
    int Finish() {
        int status = -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string bytes;
        while (bytes.size() < sizeof status && ReadSome(m_status[0], bytes, deadline)) {
        }
        if (bytes.size() != sizeof status)
            return -1;
        std::memcpy(&status, bytes.data(), sizeof status);
        m_finished = true;
        while (ReadSome(m_out[0], m_secured, deadline)) {
        }
        while (ReadSome(m_err[0], m_errors, deadline)) {
        }
        // The terminal stays open: what is left to show has come once it
        // has been quiet for a moment.
        while (m_terminal >= 0 &&
               ReadSome(m_terminal, m_screen,
                        std::chrono::steady_clock::now() + std::chrono::milliseconds(200))) {
        }
        return status;
    }

    // The line the shell would read next from the terminal: whatever was
    // left on its input, up to the Enter this presses. The Enter's echo is
    // kept off the screen.
    std::string NextLine() {
        Type("\n");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string line;
        ReadSome(m_device, line, deadline);
        std::string echo;
        while (echo.find("\r\n") == std::string::npos && ReadSome(m_terminal, echo, deadline)) {
        }
        if (const std::size_t end = echo.find("\r\n"); end != std::string::npos)
            m_screen += echo.substr(end + 2);
        return line;
    }

    bool Echoes() const {
        return ::Echoes(m_terminal);
    }
    bool Canonical() const {
        termios settings{};
        return tcgetattr(m_terminal, &settings) == 0 && (settings.c_lflag & ICANON) != 0;
    }
    const std::string& Screen() const {
        return m_screen;
    }
    const std::string& Secured() const {
        return m_secured;
    }
    // Standard error, when it is a pipe of its own.
    const std::string& Errors() const {
        return m_errors;
    }

private:
    [[noreturn]] void RunShell(Setup setup) {
        const bool hangUpIgnored =
            setup == Setup::HangUpIgnored || setup == Setup::HangUpIgnoredErrorsApart;
        const bool errorsApart =
            setup == Setup::HangUpIgnoredErrorsApart || setup == Setup::ReadOnlyErrorsApart;
        const bool background = setup == Setup::BackgroundReadsRefused;
        setsid();
        ioctl(m_device, TIOCSCTTY, 0);
        if (hangUpIgnored)
            std::signal(SIGHUP, SIG_IGN);
        // SIGUSR1 asks the shell to take the foreground, which it may do
        // from the background with SIGTTOU ignored. The job puts both back
        // as they were: it sets SIGTTOU itself, and exec leaves no handler.
        g_shellTerminal = m_device;
        std::signal(SIGTTOU, SIG_IGN);
        struct sigaction takeForeground {};
        takeForeground.sa_handler = [](int) { tcsetpgrp(g_shellTerminal, getpgrp()); };
        sigaction(SIGUSR1, &takeForeground, nullptr);
        const pid_t job = fork();
        if (job == 0) {
            alarm(60); // a program that hangs ends by SIGALRM and fails its test
            setpgid(0, 0);
            if (background) {
                std::signal(SIGTTIN, SIG_IGN);
            } else {
                tcsetpgrp(m_device, getpid());
                std::signal(SIGTTOU, SIG_DFL);
            }
            if (setup == Setup::ReadOnlyErrorsApart) {
                const int readOnly = open(ttyname(m_device), O_RDONLY | O_NOCTTY);
                dup2(readOnly, STDIN_FILENO);
                close(readOnly);
            } else {
                dup2(m_device, STDIN_FILENO);
            }
            dup2(m_out[1], STDOUT_FILENO);
            dup2(errorsApart ? m_err[1] : m_device, STDERR_FILENO);
            for (int fd : {m_terminal, m_device, m_out[0], m_out[1], m_err[0], m_err[1],
                           m_status[0], m_status[1]})
                close(fd);
            ExecCli({"secure", "--side", "both"});
        }
        for (int fd : {m_terminal, m_out[0], m_out[1], m_err[0], m_err[1], m_status[0]})
            close(fd);
        int status = 0;
        while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
        }
        if (write(m_status[1], &status, sizeof status) != sizeof status)
            _exit(1);
        _exit(0);
    }

    // Appends what arrives on `fd` before `deadline`; false once nothing
    // more can come by then.
    static bool ReadSome(int fd, std::string& text,
                         std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buffer[8192];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        text.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int m_terminal = -1; // the side the test types at
    int m_device = -1;   // the side the shell and the program read
    int m_out[2] = {-1, -1};
    int m_err[2] = {-1, -1};
    int m_status[2] = {-1, -1}; // the shell passes on the job's wait status
    pid_t m_shell = -1;
    pid_t m_job = -1;
    bool m_finished = false;
    std::string m_screen;
    std::string m_secured;
    std::string m_errors;
};

const std::string kPrompt = "Password: ";
const std::string kTooLong =
    "vaskerel-cli: password too long for a terminal; pipe it in instead\r\n";

// A password line of `bytes` bytes, most of them beyond ASCII.
std::string LongPassword(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += "p\xc3\xa4ssw\xc3\xb6rd-";
    text.resize(bytes);
    return text;
}

// How a wait status says the program ended: "status N" or "signal N".
std::string Ending(int status) {
    if (WIFEXITED(status))
        return "status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

std::string BySignal(int signal) {
    return "signal " + std::to_string(signal);
}

// The prompt and nothing typed reach the terminal, echo is off while the
// password is typed, and however the program ends the terminal has echo back
// and nothing of the password left on its input for the shell to read.
// Skipped on Windows: a pseudo-terminal (openpty(3)) and POSIX signals;
// cli_console_prompt drives the Windows console prompt under Wine.
TEST(CliProgram, SecureAtATerminalPromptsWithoutEcho) {
    const std::string password = "hunterTwoXyz";
    struct Case {
        const char* way;
        std::string typed;  // first
        std::string keys;   // then, to end the reading
        int signal;         // sent instead of the keys, 0 for none
        std::string ending; // as Ending() says it
        std::string secured;
        std::string error; // on the terminal after the prompt's line
    };
    const std::string longest = LongPassword(4094);
    for (const Case& c : {
             Case{"Enter", password, "\n", 0, "status 0", password, ""},
             Case{"Ctrl+D twice", password, "\x04\x04", 0, "status 0", password, ""},
             // The terminal hands the one character over in a read of one byte.
             Case{"one character, Ctrl+D twice", "x", "\x04\x04", 0, "status 0", "x", ""},
             Case{"Ctrl+C", password, "\x03", 0, BySignal(SIGINT), "", ""},
             Case{"SIGTERM, half typed", "secret-so-far", "", SIGTERM, BySignal(SIGTERM), "", ""},
             Case{"SIGHUP, half typed", "secret-so-far", "", SIGHUP, BySignal(SIGHUP), "", ""},
             Case{"SIGUSR1, half typed", "secret-so-far", "", SIGUSR1, BySignal(SIGUSR1), "", ""},
             Case{"a real-time signal, half typed", "secret-so-far", "", SIGRTMIN + 4,
                  BySignal(SIGRTMIN + 4), "", ""},
             Case{"the longest line", longest, "\n", 0, "status 0", longest, ""},
             Case{"a line too long", LongPassword(5000), "\n", 0, "status 3", "", kTooLong},
         }) {
        SCOPED_TRACE(c.way);
        TerminalJob job;
        ASSERT_TRUE(job.Shows(kPrompt)) << job.Screen();
        EXPECT_FALSE(job.Echoes());
        job.Type(c.typed);
        if (c.signal != 0)
            job.Signal(c.signal);
        else
            job.Type(c.keys);
        EXPECT_EQ(Ending(job.Finish()), c.ending);
        EXPECT_TRUE(job.Echoes());
        EXPECT_EQ(job.NextLine(), "\n");
        // The prompt's line ends when the typing does, so what follows
        // starts on a line of its own.
        EXPECT_EQ(job.Screen(), kPrompt + "\r\n" + c.error);
        if (c.secured.empty()) {
            EXPECT_TRUE(job.Secured().empty()) << job.Secured().size() << " bytes secured";
        } else {
            ASSERT_EQ(job.Secured().size(), 3 + c.secured.size() + 3 + 1);
            EXPECT_TRUE(job.Secured().compare(3, c.secured.size(), c.secured) == 0);
        }
    }
}

// Stopped while the password is typed, the program gives the terminal back
// with echo on and nothing typed on its input; continued, it asks again and
// reads with echo off, the password from its start: what it had read before
// the stop is gone too.
// Skipped on Windows: job control at a pseudo-terminal (openpty(3)): SIGTSTP,
// SIGTTIN and SIGCONT; a Windows console stops no program.
TEST(CliProgram, SecureAtATerminalAsksAgainAfterAStop) {
    const std::string password = "hunterTwoXyz";
    struct Case {
        const char* way;
        bool handedOver;  // Ctrl+D hands what was typed to the program before the stop
        std::string keys; // that stop it
        int signal;       // that stops it instead
    };
    for (const Case& c :
         {Case{"Ctrl+Z", false, "\x1a", 0}, Case{"Ctrl+D, then Ctrl+Z", true, "\x1a", 0},
          Case{"SIGTSTP", false, "", SIGTSTP}, Case{"SIGTTIN", false, "", SIGTTIN}}) {
        SCOPED_TRACE(c.way);
        TerminalJob job;
        ASSERT_TRUE(job.Shows(kPrompt)) << job.Screen();
        job.Type("secret-so-far");
        if (c.handedOver) {
            job.Type("\x04");
            ASSERT_TRUE(job.HasRead());
        }
        if (c.signal != 0)
            job.Signal(c.signal);
        else
            job.Type(c.keys);
        ASSERT_TRUE(job.Stops());
        EXPECT_TRUE(job.Echoes());
        EXPECT_EQ(job.NextLine(), "\n");

        job.Signal(SIGCONT);
        ASSERT_TRUE(job.Shows(kPrompt + "\r\n" + kPrompt)) << job.Screen();
        EXPECT_FALSE(job.Echoes());
        job.Type(password + "\n");
        EXPECT_EQ(Ending(job.Finish()), "status 0");
        EXPECT_EQ(job.Screen(), kPrompt + "\r\n" + kPrompt + "\r\n");
        ASSERT_EQ(job.Secured().size(), 3 + password.size() + 3 + 1);
        EXPECT_EQ(job.Secured().substr(3, password.size()), password);
    }
}

// Started with SIGHUP ignored, as by nohup, the program still ignores it
// while it asks.
// Skipped on Windows: SIGHUP at a pseudo-terminal (openpty(3)): Windows has
// no signals to ignore.
TEST(CliProgram, SecureAtATerminalKeepsAnIgnoredHangUpIgnored) {
    const std::string password = "hunterTwoXyz";
    TerminalJob job(Setup::HangUpIgnored);
    ASSERT_TRUE(job.Shows(kPrompt)) << job.Screen();
    job.Type("hunter");
    job.Signal(SIGHUP);
    // Before the rest is typed, or the line could come first and the reading
    // end before the signal counts.
    ASSERT_TRUE(job.WaitsForInputAgain(SIGHUP));
    job.Type("TwoXyz\n");
    EXPECT_EQ(Ending(job.Finish()), "status 0");
    ASSERT_EQ(job.Secured().size(), 3 + password.size() + 3 + 1);
    EXPECT_EQ(job.Secured().substr(3, password.size()), password);
}

// A terminal that goes away while the password is typed (its window shut,
// the program ignoring SIGHUP) is no empty password and no password cut
// short: the program says that standard input could not be read, whatever
// had been typed or handed over by Ctrl+D. Ctrl+D on an empty line is the
// end of the input, an empty password, as from a pipe.
// Skipped on Windows: a pseudo-terminal (openpty(3)) whose other side is
// closed; a console window that is shut ends its programs by a control event
// (cli_console_prompt).
TEST(CliProgram, SecureAtATerminalThatGoesAwaySaysSo) {
    const std::string wentAway =
        "vaskerel-cli: cannot read standard input: the terminal went away\n";
    struct Case {
        const char* way;
        std::string typed;
        bool handedOver; // what was typed reached the program before the hang-up
        bool hangUp;
        std::string ending;
        std::string error;
    };
    for (const Case& c : {
             Case{"half a line", "pa", false, true, "status 3", wentAway},
             Case{"a piece that Ctrl+D handed over", "pa\x04", true, true, "status 3", wentAway},
             Case{"nothing typed", "", false, true, "status 3", wentAway},
             Case{"Ctrl+D on an empty line", "\x04", false, false, "status 1",
                  "vaskerel-cli: Please input your password.\n"},
         }) {
        SCOPED_TRACE(c.way);
        TerminalJob job(Setup::HangUpIgnoredErrorsApart);
        ASSERT_TRUE(job.Shows(kPrompt)) << job.Screen();
        job.Type(c.typed);
        if (c.handedOver) {
            ASSERT_TRUE(job.HasRead());
        }
        if (c.hangUp)
            job.HangUp();
        EXPECT_EQ(Ending(job.Finish()), c.ending);
        EXPECT_EQ(job.Errors(), c.error);
        EXPECT_TRUE(job.Secured().empty()) << job.Secured().size() << " bytes secured";
        if (!c.hangUp) {
            EXPECT_TRUE(job.Echoes());
        }
    }
}

// A resize of the terminal window while the password is typed (SIGWINCH,
// which the terminal sends its foreground) neither cuts the reading short
// nor asks again.
// Skipped on Windows: a pseudo-terminal (openpty(3)) resized through
// TIOCSWINSZ.
TEST(CliProgram, SecureAtATerminalTakesNoNoticeOfAResize) {
    const std::string password = "hunterTwoXyz";
    TerminalJob job;
    ASSERT_TRUE(job.Shows(kPrompt)) << job.Screen();
    job.Type("hunter");
    ASSERT_TRUE(job.Resize(40, 100));
    ASSERT_TRUE(job.WaitsForInputAgain(SIGWINCH));
    job.Signal(SIGWINCH);
    ASSERT_TRUE(job.WaitsForInputAgain(SIGWINCH));
    job.Type("TwoXyz\n");
    EXPECT_EQ(Ending(job.Finish()), "status 0");
    EXPECT_EQ(job.Screen(), kPrompt + "\r\n");
    ASSERT_EQ(job.Secured().size(), 3 + password.size() + 3 + 1) << job.Secured();
    EXPECT_EQ(job.Secured().substr(3, password.size()), password);
}

// A terminal open only for reading (`< /dev/tty`) still gets the prompt,
// on the terminal and not on standard error, and the password is read
// without echo.
// Skipped on Windows: a pseudo-terminal (openpty(3)) opened again by its
// name (ttyname(3)).
TEST(CliProgram, SecureAtATerminalOpenForReadingStillPrompts) {
    const std::string password = "hunterTwoXyz";
    TerminalJob job(Setup::ReadOnlyErrorsApart);
    ASSERT_TRUE(job.Shows(kPrompt)) << job.Screen();
    EXPECT_FALSE(job.Echoes());
    job.Type(password + "\n");
    EXPECT_EQ(Ending(job.Finish()), "status 0");
    EXPECT_TRUE(job.Echoes());
    EXPECT_EQ(job.Screen(), kPrompt + "\r\n");
    EXPECT_EQ(job.Errors(), "");
    ASSERT_EQ(job.Secured().size(), 3 + password.size() + 3 + 1) << job.Secured();
    EXPECT_EQ(job.Secured().substr(3, password.size()), password);
}

// A terminal that refuses every read (from the background, SIGTTIN
// ignored) ends the run with its error and status 3 once there is a line to
// read, once: never an empty password, never a reading tried over and over;
// echo is back on.
// Skipped on Windows: job control at a pseudo-terminal (openpty(3)).
TEST(CliProgram, SecureAtATerminalThatRefusesReadsEndsWithItsError) {
    TerminalJob job(Setup::BackgroundReadsRefused);
    ASSERT_TRUE(job.Shows(kPrompt)) << job.Screen();
    job.Type("ls\n"); // what the user types for the shell in the foreground
    EXPECT_EQ(Ending(job.Finish()), "status 3");
    EXPECT_TRUE(job.Echoes());
    EXPECT_EQ(job.Screen(), kPrompt + "\r\n" + "vaskerel-cli: cannot read standard input: " +
                                std::strerror(EIO) + "\r\n");
    EXPECT_TRUE(job.Secured().empty()) << job.Secured().size() << " bytes secured";
}

// A terminal that the caller left out of canonical mode (`stty -icanon`)
// still hands over the line as the terminal edits it, and is left that way
// again.
// Skipped on Windows: a pseudo-terminal (openpty(3)) left out of canonical
// mode (termios(3)).
TEST(CliProgram, SecureAtANonCanonicalTerminalReadsAnEditedLine) {
    const std::string password = "hunterTwoXyz";
    TerminalJob job(Setup::NonCanonical);
    ASSERT_TRUE(job.Shows(kPrompt)) << job.Screen();
    job.Type("hunterTwoXyq\x7f" // a mistake, erased
             "z\n");
    EXPECT_EQ(Ending(job.Finish()), "status 0");
    EXPECT_FALSE(job.Canonical());
    ASSERT_EQ(job.Secured().size(), 3 + password.size() + 3 + 1) << job.Secured();
    EXPECT_EQ(job.Secured().substr(3, password.size()), password);
}

// Moved to the background while it asks, the program cannot have the
// terminal's settings back (the foreground's owner sees to them then), and
// a signal that ends it still does.
// Skipped on Windows: a pseudo-terminal (openpty(3)), its foreground process
// group and POSIX signals.
TEST(CliProgram, SecureAtATerminalMovedToTheBackgroundStillEnds) {
    TerminalJob job;
    ASSERT_TRUE(job.Shows(kPrompt)) << job.Screen();
    job.Type("secret-so-far");
    ASSERT_TRUE(job.MoveToBackground());
    job.Signal(SIGTERM);
    EXPECT_EQ(Ending(job.Finish()), BySignal(SIGTERM));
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
// Skipped on Windows: RLIMIT_CORE and /proc/PID/limits; Windows writes no core
// file, and ProcessHardening.NoDumpAndNoReadingFromOutside checks its
// hardening.
TEST(CliProgram, WaitingForThePasswordItCannotDumpCore) {
#ifdef VASKEREL_EMULATOR
    GTEST_SKIP() << "under qemu-user /proc/PID/exe names the emulator, not vaskerel-cli";
#endif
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

// What `vaskerel-cli secure` did with an input larger than it can take.
struct Overfed {
    int status = -1;      // its wait status
    std::string error;    // all it wrote on standard error
    std::size_t sent = 0; // the bytes it was sent before it stopped reading
};

// Feeds `vaskerel-cli secure` 1 MiB blocks through a pipe until `most`
// bytes have gone or it stops reading, its output going to the null device.
// `prepare` runs in the child before the program starts; the child ends
// with status 126 if it fails.
template <typename Prepare> Overfed Overfeed(std::size_t most, Prepare prepare) {
    int in[2], err[2];
    if (pipe(in) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        if (!prepare())
            _exit(126);
        dup2(in[0], STDIN_FILENO);
        dup2(err[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        for (int fd : {in[0], in[1], err[0], err[1], null})
            close(fd);
        ExecCli({"secure"});
    }
    close(in[0]);
    close(err[1]);
    std::signal(SIGPIPE, SIG_IGN);
    Overfed run;
    const std::string block(1 << 20, 'a');
    while (run.sent < most && write(in[1], block.data(), block.size()) > 0)
        run.sent += block.size();
    close(in[1]);
    // Until the program ends: wiping what it read takes a while under an emulator.
    char buffer[4096];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
        run.error.append(buffer, static_cast<std::size_t>(n));
    close(err[0]);
    if (waitpid(pid, &run.status, 0) != pid)
        throw std::runtime_error("waitpid");
    return run;
}

// A password larger than the memory the program may take: one line on
// standard error and status 3, not an abort.
// Skipped on Windows: RLIMIT_AS in a forked child: Windows has no such limit
// of its own (a job object's would stand in; not tried here).
TEST(CliProgram, OutOfMemoryIsAnErrorLine) {
#ifdef VASKEREL_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than any such limit";
#endif
#ifdef VASKEREL_EMULATOR
    GTEST_SKIP() << "qemu-user reserves the target's address space itself and ignores RLIMIT_AS";
#endif
    // Far more than the limit, until the program stops reading.
    const Overfed run = Overfeed(std::size_t{1} << 30, [] {
        const rlimit space{128u << 20, 128u << 20};
        const rlimit noCore{0, 0};
        return setrlimit(RLIMIT_AS, &space) == 0 && setrlimit(RLIMIT_CORE, &noCore) == 0;
    });
    EXPECT_EQ(Ending(run.status), "status 3");
    EXPECT_EQ(run.error, "vaskerel-cli: out of memory\n");
}

// On a 32-bit system one string holds at most 1 GiB: a longer input is
// refused with the out-of-memory line, not an abort.
// Skipped on Windows: a pipe(2) fed from a forked child; the Windows build is
// 64-bit, where a string holds more than any input a test can send.
TEST(CliProgram, AnInputLongerThanAStringHoldsIsAnErrorLine) {
    const std::size_t longest = std::string().max_size();
    if (longest > std::numeric_limits<std::uint32_t>::max())
        GTEST_SKIP() << "a string here holds more than any input a test can send";
    const Overfed run = Overfeed(longest + 1, [] { return true; });
    EXPECT_GT(run.sent, longest);
    EXPECT_EQ(Ending(run.status), "status 3");
    EXPECT_EQ(run.error, "vaskerel-cli: out of memory\n");
}

// Where the system refuses the hardening (here a filter makes prctl(2)
// fail, as a sandbox might), each program says so once on standard error,
// in its own name, and goes on.
// Skipped on Windows: a seccomp(2) filter that makes prctl(2) fail.
TEST(CliProgram, AFailedHardeningIsOneWarningLine) {
#ifdef VASKEREL_EMULATOR
    GTEST_SKIP() << "qemu-user refuses to install a seccomp filter for the program it runs";
#endif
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
