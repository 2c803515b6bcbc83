// SPDX-License-Identifier: MIT

// Runs the real vaskerel-cli executable: exit statuses, standard output and
// standard error as a script sees them.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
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

} // namespace
