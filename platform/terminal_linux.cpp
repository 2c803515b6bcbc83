// SPDX-License-Identifier: MIT

#include "platform/terminal.h"
#include "platform/wipe.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace vaskerel::cli {

namespace {

// The signals the prompt takes over while it asks: those that end the
// program, then those that stop it.
constexpr std::array<int, 9> kSignals = {SIGALRM, SIGHUP,  SIGINT,  SIGPIPE, SIGQUIT,
                                         SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU};

bool Stops(int signal) {
    return signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU;
}

// One flag for each of kSignals, set when it arrives.
std::array<volatile std::sig_atomic_t, kSignals.size()> g_received{};

// All a handler does: note the signal. The terminal is restored and the
// signal acted on in ordinary code, once the reading has been cut short.
void Record(int signal) {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (kSignals[i] == signal)
            g_received[i] = 1;
    }
}

bool AnyReceived() {
    for (const auto& received : g_received) {
        if (received != 0)
            return true;
    }
    return false;
}

bool Received(int signal) {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (kSignals[i] == signal)
            return g_received[i] != 0;
    }
    return false;
}

// Sends each signal that arrived again, now that its own action is back: one
// that ends the program ends it here. Returns whether one stopped it, which
// has then been continued.
bool SendReceivedAgain() {
    bool stopped = false;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (g_received[i] == 0)
            continue;
        g_received[i] = 0;
        raise(kSignals[i]);
        stopped = stopped || Stops(kSignals[i]);
    }
    return stopped;
}

// Writes all of `text`, unless a signal cuts the writing short.
void WriteAll(int fd, const char* text) {
    std::size_t size = std::strlen(text);
    while (size > 0) {
        const ssize_t written = ::write(fd, text, size);
        if (written < 0 && errno == EINTR && !AnyReceived())
            continue;
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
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

// The signals of kSignals taken over while it lives, except those that were
// ignored, which stay so; their own actions back when it goes.
class TakenSignals final {
public:
    TakenSignals() {
        // No SA_RESTART: a signal cuts short the wait for the line.
        struct sigaction action {};
        action.sa_handler = &Record;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            g_received[i] = 0;
            sigaction(kSignals[i], nullptr, &m_previous[i]);
            m_taken[i] =
                (m_previous[i].sa_flags & SA_SIGINFO) != 0 || m_previous[i].sa_handler != SIG_IGN;
            if (m_taken[i])
                sigaction(kSignals[i], &action, nullptr);
        }
    }
    ~TakenSignals() {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            if (m_taken[i])
                sigaction(kSignals[i], &m_previous[i], nullptr);
        }
    }
    TakenSignals(const TakenSignals&) = delete;
    TakenSignals& operator=(const TakenSignals&) = delete;

private:
    std::array<struct sigaction, kSignals.size()> m_previous{};
    std::array<bool, kSignals.size()> m_taken{};
};

// One asking, while it lives: the signals taken over, echo off and the
// prompt written. When it goes, on every way out of the reading: the
// prompt's line ended, the terminal's own settings back with what was typed
// and not read thrown away, and the signals' own actions back, in that
// order.
class Asking final {
public:
    Asking(int fd, int prompt) : m_fd(fd), m_prompt(prompt) {
        if (tcgetattr(fd, &m_settings) != 0) {
            m_error = errno;
            return;
        }
        termios quiet = m_settings;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        quiet.c_lflag |= ICANON; // a line at a time, as the terminal edits it
        // Whatever was typed ahead was echoed: it is dropped with the echo.
        // From the background this stops at SIGTTOU, and nothing is read.
        int set = 0;
        while ((set = tcsetattr(fd, TCSAFLUSH, &quiet)) != 0 && errno == EINTR && !AnyReceived()) {
        }
        if (set != 0) {
            m_error = errno;
            return;
        }
        m_quiet = true;
        if (!AnyReceived()) {
            WriteAll(prompt, kPasswordPrompt);
            m_prompted = true;
        }
    }
    ~Asking() {
        if (m_prompted)
            WriteAll(m_prompt, "\n");
        if (m_quiet) {
            while (tcsetattr(m_fd, TCSAFLUSH, &m_settings) != 0 && errno == EINTR &&
                   !Received(SIGTTOU)) {
            }
        }
    }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

    // 0 once echo is off, else why it could not be turned off.
    int Error() const { return m_error; }

private:
    TakenSignals m_signals; // the first to come, the last to go
    int m_fd;
    int m_prompt;
    termios m_settings{}; // the terminal's own
    bool m_quiet = false;
    bool m_prompted = false;
    int m_error = 0;
};

// Waits until `fd` has something to read or a signal of kSignals arrives.
// They are held back outside the wait, so one that comes just before it
// ends it at once instead of being noticed only once a line is typed.
// Returns 0 when there is something to read, EINTR when a signal came, or
// the errno value of a failed wait.
int WaitForInput(int fd) {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kSignals)
        sigaddset(&held, signal);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &held, &before);
    int result = EINTR;
    while (!AnyReceived()) {
        pollfd ready{fd, POLLIN, 0};
        if (ppoll(&ready, 1, nullptr, &before) >= 0) {
            result = 0;
            break;
        }
        if (errno != EINTR) {
            result = errno;
            break;
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return result;
}

// Linux hands over a line typed at a terminal in canonical mode in a single
// read, and keeps at most this many bytes of it: what is typed beyond them
// is dropped, all but the line's end. A line that reaches the limit
// may have lost characters, and is refused rather than taken cut.
constexpr std::size_t kLineLimit = 4095;

// Reads one line, and whatever came before it ended by Ctrl+D, into `text`.
// Returns 0, EMSGSIZE for a line at the limit, EINTR when a signal cut it
// short, or the errno value of a failed read.
int ReadLine(int fd, std::string& text) {
    std::array<char, kLineLimit + 1> buffer; // a line and its line feed
    int result = 0;
    for (;;) {
        result = WaitForInput(fd);
        if (result != 0)
            break;
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue; // the next wait tells whether a signal came
            result = errno;
            break;
        }
        if (got == 0)
            break; // Ctrl+D on an empty line
        const std::size_t count = static_cast<std::size_t>(got);
        const bool lineEnds = buffer[count - 1] == '\n';
        const std::size_t kept = lineEnds ? count - 1 : count;
        if (kept >= kLineLimit) {
            result = EMSGSIZE;
            break;
        }
        // The string grows as strings do: vaskerel-cli's heap
        // (platform/wipingheap_linux.cpp) wipes every block it frees, the
        // buffers a growing string leaves behind among them.
        text.append(buffer.data(), kept);
        if (lineEnds)
            break;
    }
    explicit_bzero(buffer.data(), buffer.size());
    return result;
}

} // namespace

int ReadPasswordFromTerminal(int fd, std::string& text) {
    Wipe(text);
    bool openedPrompt = false;
    const int prompt = PromptDescriptor(fd, openedPrompt);
    int error = 0;
    for (;;) {
        {
            Asking asking(fd, prompt);
            error = asking.Error() != 0 ? asking.Error() : ReadLine(fd, text);
        }
        if (!SendReceivedAgain())
            break;
        // Stopped and continued: what was typed went with the stop, and the
        // password is asked for again from its start.
        Wipe(text);
    }
    if (openedPrompt)
        ::close(prompt);
    if (error != 0)
        Wipe(text);
    return error;
}

} // namespace vaskerel::cli
