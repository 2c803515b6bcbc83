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

// Whether the prompt takes `signal` over while it asks: every signal whose
// default action ends or stops the program, standard and real-time (SIGUSR1,
// SIGXCPU, SIGRTMIN, ... as much as SIGINT), since any of them would
// otherwise leave the terminal without echo. Left alone: SIGKILL and
// SIGSTOP, which no handler can take; the faults that the kernel raises at
// the instruction that caused them (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP, SIGSYS), to which a handler that returns would return; and those
// whose default is to ignore them (SIGCHLD, SIGCONT, SIGURG, SIGWINCH).
// SIGABRT is taken: sent by another process it is one more signal that ends
// the program, and abort() ends it all the same, since it puts the default
// action back when a handler returns.
bool TakenOver(int signal) {
    switch (signal) {
    case SIGKILL:
    case SIGSTOP:
    case SIGSEGV:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGTRAP:
    case SIGSYS:
    case SIGCHLD:
    case SIGCONT:
    case SIGURG:
    case SIGWINCH:
        return false;
    default:
        return signal >= 1 && signal <= SIGRTMAX;
    }
}

bool Stops(int signal) {
    return signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU;
}

// One flag for each signal number, set when that signal arrives.
std::array<volatile std::sig_atomic_t, NSIG> g_received{};

// All a handler does: note the signal. The terminal is restored and the
// signal acted on in ordinary code, once the reading has been cut short.
void Record(int signal) {
    if (signal > 0 && signal < NSIG)
        g_received[static_cast<std::size_t>(signal)] = 1;
}

bool AnyReceived() {
    for (const auto& received : g_received) {
        if (received != 0)
            return true;
    }
    return false;
}

bool Received(int signal) {
    return g_received[static_cast<std::size_t>(signal)] != 0;
}

// Sends each signal that arrived again, now that its own action is back:
// those that end the program first, which ends it here, then those that
// stop it. Returns whether one stopped it, which has then been continued.
bool SendReceivedAgain() {
    bool stopped = false;
    for (const bool stopping : {false, true}) {
        for (int signal = 1; signal < NSIG; ++signal) {
            if (Stops(signal) != stopping || !Received(signal))
                continue;
            g_received[static_cast<std::size_t>(signal)] = 0;
            raise(signal);
            stopped = stopped || stopping;
        }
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

// The signals that TakenOver() names taken over while it lives, except
// those that were ignored, which stay so; their own actions back when it
// goes. The C library keeps a few numbers below SIGRTMIN for itself and
// refuses them, so they are never taken.
class TakenSignals final {
public:
    TakenSignals() {
        // No SA_RESTART: a signal cuts short the wait for the line.
        struct sigaction action {};
        action.sa_handler = &Record;
        sigemptyset(&action.sa_mask);
        for (int signal = 1; signal < NSIG; ++signal) {
            const auto i = static_cast<std::size_t>(signal);
            g_received[i] = 0;
            m_taken[i] = TakenOver(signal) && sigaction(signal, nullptr, &m_previous[i]) == 0 &&
                         ((m_previous[i].sa_flags & SA_SIGINFO) != 0 ||
                          m_previous[i].sa_handler != SIG_IGN) &&
                         sigaction(signal, &action, nullptr) == 0;
        }
    }
    ~TakenSignals() {
        for (int signal = 1; signal < NSIG; ++signal) {
            const auto i = static_cast<std::size_t>(signal);
            if (m_taken[i])
                sigaction(signal, &m_previous[i], nullptr);
        }
    }
    TakenSignals(const TakenSignals&) = delete;
    TakenSignals& operator=(const TakenSignals&) = delete;

    // The signals taken over, to be held back outside the wait for input.
    sigset_t Set() const {
        sigset_t set;
        sigemptyset(&set);
        for (int signal = 1; signal < NSIG; ++signal) {
            if (m_taken[static_cast<std::size_t>(signal)])
                sigaddset(&set, signal);
        }
        return set;
    }

private:
    std::array<struct sigaction, NSIG> m_previous{};
    std::array<bool, NSIG> m_taken{};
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
    sigset_t Signals() const { return m_signals.Set(); }

private:
    TakenSignals m_signals; // the first to come, the last to go
    int m_fd;
    int m_prompt;
    termios m_settings{}; // the terminal's own
    bool m_quiet = false;
    bool m_prompted = false;
    int m_error = 0;
};

// Waits until `fd` has something to read or one of the signals `held`, those
// taken over, arrives. They are held back outside the wait, so one that
// comes just before it ends it at once instead of being noticed only once a
// line is typed. Returns 0 when there is something to read, EINTR when a
// signal came, or the errno value of a failed wait.
int WaitForInput(int fd, const sigset_t& held) {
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

// Whether the terminal `fd` went away: its other side closed (a terminal
// window shut, a remote session lost) or the line hung up. Reading it then
// gives the end of the input or EIO, as Ctrl+D on an empty line or a read
// refused to the background do; only poll tells them apart.
bool HungUp(int fd) {
    pollfd state{fd, POLLIN, 0};
    return poll(&state, 1, 0) > 0 && (state.revents & POLLHUP) != 0;
}

// Linux hands over a line typed at a terminal in canonical mode in a single
// read, and keeps at most this many bytes of it: what is typed beyond them
// is dropped, all but the line's end. A line that reaches the limit
// may have lost characters, and is refused rather than taken cut. The
// limit is the Linux terminal's; POSIX leaves it to each system (MAX_CANON).
constexpr std::size_t kLineLimit = 4095;

// Reads one line, and whatever came before it ended by Ctrl+D, into `text`;
// the signals `held` cut it short. Returns 0, EMSGSIZE for a line at the
// limit, EINTR when a signal cut it short, ENXIO when the terminal went
// away, or the errno value of a failed read.
int ReadLine(int fd, const sigset_t& held, std::string& text) {
    std::array<char, kLineLimit + 1> buffer; // a line and its line feed
    int result = 0;
    for (;;) {
        result = WaitForInput(fd, held);
        if (result != 0)
            break;
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue; // the next wait tells whether a signal came
            result = errno;
            break;
        }
        if (got == 0) {
            // Ctrl+D on an empty line, unless the terminal went away.
            if (HungUp(fd))
                result = ENXIO;
            break;
        }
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
    WipeBytes(buffer.data(), buffer.size());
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
            error = asking.Error() != 0 ? asking.Error() : ReadLine(fd, asking.Signals(), text);
        }
        if (!SendReceivedAgain())
            break;
        // Stopped and continued: what was typed went with the stop, and the
        // password is asked for again from its start.
        Wipe(text);
    }
    if (openedPrompt)
        ::close(prompt);
    if (error == EIO && HungUp(fd))
        error = ENXIO;
    if (error != 0)
        Wipe(text);
    return error;
}

} // namespace vaskerel::cli
