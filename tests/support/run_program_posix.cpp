// SPDX-License-Identifier: MIT

#include "support/run_program.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vaskerel::testing {

namespace {

// A file in the temporary folder that holds `bytes`, removed when it goes.
class TemporaryFile final {
public:
    explicit TemporaryFile(const std::string& bytes) {
        const char* folder = std::getenv("TMPDIR");
        m_path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                 "/vaskerel-input-XXXXXX";
        // mkstemp replaces the six X's in the buffer itself, so from here on m_path names the file
        // that Path() returns and the destructor removes.
        const int fd = mkstemp(m_path.data());
        if (fd < 0)
            throw std::runtime_error("mkstemp");
        // write may take fewer bytes than it is given, so each round goes on from `done`.
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                throw std::runtime_error("write");
            done += static_cast<std::size_t>(n);
        }
        close(fd);
    }
    ~TemporaryFile() { unlink(m_path.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

void ExecProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> command{
#ifdef VASKEREL_EMULATOR
        VASKEREL_EMULATOR,
#endif
        program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers reach into the strings of `command`, which must stay unchanged until execvp has
    // read them.
    for (auto& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv.front(), argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers that the
    // child has copied from the test process.
    _exit(127);
}

Finished RunProgram(const std::string& program, const Launch& launch) {
    // Made before the fork and removed on return, after waitpid, so the file exists for as long as
    // the child runs.
    const TemporaryFile file(launch.from == InputFrom::File ? launch.input : "");
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        const int inFd = launch.from == InputFrom::Pipe   ? in[0]
                         : launch.from == InputFrom::File ? open(file.Path().c_str(), O_RDONLY)
                         : launch.from == InputFrom::Path ? open(launch.input.c_str(), O_RDONLY)
                                                          : open("/dev/null", O_RDONLY);
        const int outFd = launch.outputToNullDevice ? open("/dev/null", O_WRONLY) : out[1];
        if (inFd < 0 || outFd < 0)
            _exit(126);
        dup2(inFd, STDIN_FILENO);
        dup2(outFd, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // If the child kept in[1], its own standard input would never reach end of file.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        // An ignored or default signal action survives exec, so this choice holds in the program
        // too.
        std::signal(SIGPIPE,
                    launch.leaveAfterFirstLine && !launch.sigpipeDefault ? SIG_IGN : SIG_DFL);
        alarm(60); // a program that hangs ends by SIGALRM and fails its test
        ExecProgram(program, launch.arguments);
    }
    // With its copies of the write ends still open, the parent would never read end of file from
    // the outputs.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    const auto previous = std::signal(SIGPIPE, SIG_IGN); // a program that stops reading

    Finished finished;
    std::size_t fed = 0;
    int inFd = in[1], outFd = out[0], errFd = err[0];
    // An empty input closes the pipe at once, which the program reads as end of file. poll skips a
    // descriptor of -1 and leaves its revents 0.
    if (launch.from != InputFrom::Pipe || launch.input.empty()) {
        close(inFd);
        inFd = -1;
    }
    while (outFd >= 0 || errFd >= 0) {
        pollfd fds[3] = {{inFd, POLLOUT, 0}, {outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        // After EINTR revents are still 0, so the round does nothing and polls again.
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            throw std::runtime_error("poll");
        if (inFd >= 0 && fds[0].revents != 0) {
            const ssize_t n = write(inFd, launch.input.data() + fed, launch.input.size() - fed);
            fed += n > 0 ? static_cast<std::size_t>(n) : 0;
            // A program that has closed its input makes write fail, and the rest of the input is
            // dropped.
            if (n < 0 || fed == launch.input.size()) {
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
            // Zero bytes mean end of file. Whatever came in the same read as the first line is
            // kept: "a\nb\n" read at once stays whole in `out`.
            if (n <= 0 ||
                (k == 1 && launch.leaveAfterFirstLine && text.find('\n') != std::string::npos)) {
                close(fd);
                fd = -1;
            }
        }
    }
    // The program may close both outputs before taking all its input; closing the pipe lets it see
    // the end, so that waitpid can return.
    if (inFd >= 0)
        close(inFd);
    int status = 0;
    waitpid(pid, &status, 0);
    std::signal(SIGPIPE, previous);
    finished.exited = WIFEXITED(status);
    // Exit code 3 gives `exited` true and status 3; a program ended by the alarm gives false and
    // SIGALRM's number.
    finished.status = WIFEXITED(status)     ? WEXITSTATUS(status)
                      : WIFSIGNALED(status) ? WTERMSIG(status)
                                            : -1;
    return finished;
}

} // namespace vaskerel::testing
