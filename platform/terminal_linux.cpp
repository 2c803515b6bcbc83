// SPDX-License-Identifier: MIT

#include "platform/terminal.h"
#include "platform/wipe.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace vaskerel::cli {

namespace {

// What the signal handlers need: plain data, set before they are installed.
int g_terminal = -1;  // the terminal read from
int g_prompt = -1;    // where the prompt and the closing line feed go
termios g_settings{}; // the terminal's own settings
termios g_quiet{};    // the same without echo

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

void WriteLineFeed() {
    while (::write(g_prompt, "\n", 1) < 0 && errno == EINTR) {
    }
}

// A signal that ends the program: the terminal as it was, the line ended,
// then the signal's own action, so the program still ends by that signal.
void OnEndingSignal(int signal) {
    tcsetattr(g_terminal, TCSANOW, &g_settings);
    WriteLineFeed();
    std::signal(signal, SIG_DFL);
    raise(signal); // delivered as the handler returns
}

void OnStop(int) {
    const int savedErrno = errno;
    tcsetattr(g_terminal, TCSANOW, &g_settings);
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP); // stops here until the program continues
    std::signal(SIGTSTP, &OnStop);
    tcsetattr(g_terminal, TCSANOW, &g_quiet);
    errno = savedErrno;
}

// Where a prompt for the terminal goes: the terminal itself when it is open
// for writing, else the same terminal opened again, else standard error.
int PromptDescriptor(int fd, bool& opened) {
    opened = false;
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_ACCMODE) == O_RDWR)
        return fd;
    if (const char* name = ttyname(fd); name != nullptr) {
        const int written = ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (written >= 0) {
            opened = true;
            return written;
        }
    }
    return STDERR_FILENO;
}

void WriteAll(int fd, const char* text) {
    std::size_t size = std::strlen(text);
    while (size > 0) {
        const ssize_t written = ::write(fd, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Echo off while it lives; the terminal's settings and the signals' actions
// back when it goes, on every way out of the reading.
class QuietTerminal final {
public:
    explicit QuietTerminal(int fd) {
        g_terminal = fd;
        g_prompt = PromptDescriptor(fd, m_openedPrompt);
        m_quiet = tcgetattr(fd, &g_settings) == 0;
        if (m_quiet) {
            g_quiet = g_settings;
            g_quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
            struct sigaction action {};
            action.sa_handler = &OnEndingSignal;
            sigemptyset(&action.sa_mask);
            for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
                sigaction(kEndingSignals[i], &action, &m_previous[i]);
            action.sa_handler = &OnStop;
            sigaction(SIGTSTP, &action, &m_previousStop);
            // Whatever was typed ahead was echoed: it is dropped with the echo.
            tcsetattr(fd, TCSAFLUSH, &g_quiet);
        }
        WriteAll(g_prompt, kPasswordPrompt);
    }
    ~QuietTerminal() {
        if (m_quiet) {
            tcsetattr(g_terminal, TCSANOW, &g_settings);
            for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
                sigaction(kEndingSignals[i], &m_previous[i], nullptr);
            sigaction(SIGTSTP, &m_previousStop, nullptr);
        }
        WriteLineFeed();
        if (m_openedPrompt)
            ::close(g_prompt);
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

private:
    bool m_quiet = false;
    bool m_openedPrompt = false;
    std::array<struct sigaction, kEndingSignals.size()> m_previous{};
    struct sigaction m_previousStop {};
};

} // namespace

int ReadPasswordFromTerminal(int fd, std::string& text) {
    Wipe(text);
    // A terminal hands over at most a line of 4095 characters at a time; a
    // line typed longer arrives in several reads.
    std::array<char, 4096> buffer;
    int error = 0;
    {
        QuietTerminal quiet(fd);
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                error = errno;
                break;
            }
            if (got == 0)
                break; // Ctrl+D on an empty line
            const std::size_t count = static_cast<std::size_t>(got);
            const bool lineEnds = buffer[count - 1] == '\n';
            const std::size_t kept = lineEnds ? count - 1 : count;
            if (text.size() + kept > text.capacity()) {
                // Grown by hand, so the old buffer is wiped before it goes.
                std::string larger;
                larger.reserve(2 * (text.size() + kept));
                larger = text;
                Wipe(text);
                text.swap(larger);
            }
            text.append(buffer.data(), kept);
            if (lineEnds)
                break;
        }
    }
    explicit_bzero(buffer.data(), buffer.size());
    if (error != 0)
        Wipe(text);
    return error;
}

} // namespace vaskerel::cli
