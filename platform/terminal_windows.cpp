// SPDX-License-Identifier: MIT

#include "platform/console_windows.h"
#include "platform/terminal.h"
#include "platform/wipe.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <io.h>
#include <string>
#include <string_view>
#include <windows.h>

namespace vaskerel {

namespace {

// Grows `wide` to hold `more` characters beyond its size without leaving an
// unwiped copy behind.
void MakeRoom(std::wstring& wide, std::size_t more) {
    if (wide.size() + more <= wide.capacity())
        return;
    std::wstring larger;
    larger.reserve(2 * (wide.size() + more));
    larger = wide;
    WipeBytes(wide.data(), wide.size() * sizeof(wchar_t));
    wide.swap(larger);
}

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Whether every surrogate in the `length` units is one of a pair.
bool IsPaired(const wchar_t* units, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (IsLowSurrogate(units[i]))
            return false;
        if (IsHighSurrogate(units[i]) && (++i == length || !IsLowSurrogate(units[i])))
            return false;
    }
    return true;
}

} // namespace

int ReadConsoleLine(const ConsoleRead& read, std::string& text) {
    Wipe(text);
    std::array<wchar_t, kConsoleLineLimit + 2> buffer; // a line and its CR LF
    std::wstring line;
    std::size_t total = 0; // units read, kept or not
    int error = 0;
    for (;;) {
        DWORD got = 0;
        if (read(buffer.data(), static_cast<DWORD>(buffer.size()), got) != 0) {
            error = EIO;
            break;
        }
        got = std::min<DWORD>(got, static_cast<DWORD>(buffer.size()));
        if (got == 0)
            break; // the console's input has ended
        // A line too long is read to its end, its pieces thrown away.
        total += got;
        if (total <= buffer.size()) {
            MakeRoom(line, got);
            line.append(buffer.data(), got);
        }
        if (buffer[got - 1] == L'\n')
            break;
    }
    WipeBytes(buffer.data(), sizeof buffer);
    // The line ends in CR LF; Ctrl+Z at its start is the end of the input,
    // as Ctrl+D is at a Linux terminal.
    std::size_t length = line.size();
    while (length > 0 && (line[length - 1] == L'\n' || line[length - 1] == L'\r'))
        --length;
    if (length > 0 && line[0] == L'\x1a')
        length = 0;
    if (error == 0 && (total > buffer.size() || length >= kConsoleLineLimit))
        error = EMSGSIZE;
    if (error == 0 && !IsPaired(line.data(), length))
        error = EILSEQ;
    if (error == 0 && length > 0) {
        const int size =
            WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, line.data(),
                                static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        if (size <= 0) {
            error = EILSEQ;
        } else {
            text.resize(static_cast<std::size_t>(size));
            WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, line.data(),
                                static_cast<int>(length), text.data(), size, nullptr, nullptr);
        }
    }
    WipeBytes(line.data(), line.size() * sizeof(wchar_t));
    return error;
}

int AskAtConsole(const PromptConsole& console, std::string& text) {
    Wipe(text);
    DWORD mode = 0;
    if (!console.getMode(mode) ||
        !console.setMode((mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) &
                         ~static_cast<DWORD>(ENABLE_ECHO_INPUT)))
        return EIO;
    // What was typed before the prompt was never meant as the password.
    console.flush();
    const std::string_view prompt(cli::kPasswordPrompt); // ASCII
    console.show(std::wstring(prompt.begin(), prompt.end()));
    const int result = ReadConsoleLine(console.read, text);
    console.show(L"\r\n");
    console.setMode(mode);
    console.flush();
    return result;
}

} // namespace vaskerel

namespace vaskerel::cli {

namespace {

// What the control handler needs. It runs on a thread of its own, and may
// still be running, or only starting, when the reading has ended and the
// handler has been removed (SetConsoleCtrlHandler does not wait for it):
// nothing it uses is ever closed. The event, the console's input and the
// prompt's console output live as long as the process; the mode is the
// console's own, from before the latest prompt, which the handler puts back.
std::atomic<HANDLE> g_console{INVALID_HANDLE_VALUE}; // the console's input
std::atomic<HANDLE> g_prompt{INVALID_HANDLE_VALUE};  // where the prompt and the line end go
std::atomic<DWORD> g_mode{0};                        // the console's own input mode

// Set once the handler has run; never closed.
HANDLE InterruptedEvent() {
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

// The console's input, opened for reading and writing: the standard
// input's handle may be one for reading alone (cmd.exe's `<CON`, or a
// caller that opens CONIN$ so), for which the console grants
// GetConsoleMode but refuses SetConsoleMode. Opened once and never closed
// (the handler may use it at any time); the standard input's own handle
// when it cannot be opened.
HANDLE ConsoleInput(int fd) {
    static const HANDLE opened =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    return opened != INVALID_HANDLE_VALUE ? opened : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The console's output, opened once and never closed (the handler may write
// to it at any time), else standard error.
HANDLE PromptOutput() {
    static const HANDLE output = [] {
        const HANDLE opened =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        return opened != INVALID_HANDLE_VALUE ? opened : GetStdHandle(STD_ERROR_HANDLE);
    }();
    return output;
}

void WriteToPrompt(std::wstring_view text) {
    const HANDLE prompt = g_prompt.load();
    DWORD written = 0;
    const DWORD length = static_cast<DWORD>(text.size());
    if (WriteConsoleW(prompt, text.data(), length, &written, nullptr) == 0) {
        // Not a console after all: the prompt's bytes as they are.
        const std::string bytes(text.begin(), text.end());
        WriteFile(prompt, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
}

// Ctrl+C, Ctrl+Break, a closed console window, a log-off or shutdown: the
// console's mode as it was, what was typed and not read thrown away, and
// the line ended, then the end of the process with the status Windows gives
// a program that Ctrl+C ends (Wine's own handler would give 0, which a
// script takes for success).
BOOL WINAPI OnControl(DWORD) {
    const HANDLE console = g_console.load();
    SetConsoleMode(console, g_mode.load());
    FlushConsoleInputBuffer(console);
    WriteToPrompt(L"\r\n");
    SetEvent(InterruptedEvent());
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

// The control handler in place while it lives, for the console `console`
// and the mode it has now.
class ControlHandler final {
public:
    explicit ControlHandler(HANDLE console) {
        InterruptedEvent(); // before the handler can want it
        g_prompt = PromptOutput();
        DWORD mode = 0;
        m_set = GetConsoleMode(console, &mode) != 0;
        if (m_set) {
            g_console = console;
            g_mode = mode;
            SetConsoleCtrlHandler(&OnControl, TRUE);
        }
    }
    ~ControlHandler() {
        if (m_set)
            SetConsoleCtrlHandler(&OnControl, FALSE);
    }
    ControlHandler(const ControlHandler&) = delete;
    ControlHandler& operator=(const ControlHandler&) = delete;

    // After a read that the console broke off: whether Ctrl+C (or another
    // control event) did it, in which case the handler ends the process.
    static bool Interrupted() {
        return WaitForSingleObject(InterruptedEvent(), 1000) == WAIT_OBJECT_0;
    }

private:
    bool m_set = false;
};

} // namespace

int ReadPasswordFromTerminal(int fd, std::string& text) {
    const HANDLE console = ConsoleInput(fd);
    const ControlHandler handler(console);
    const PromptConsole calls{
        [console](DWORD& mode) { return GetConsoleMode(console, &mode) != 0; },
        [console](DWORD mode) { return SetConsoleMode(console, mode) != 0; },
        [console] { FlushConsoleInputBuffer(console); },
        [console](wchar_t* buffer, DWORD size, DWORD& got) -> DWORD {
            for (;;) {
                got = 0;
                if (ReadConsoleW(console, buffer, size, &got, nullptr) != 0) {
                    // Ctrl+C may end the read with nothing, too.
                    if (got == 0 && ControlHandler::Interrupted())
                        Sleep(INFINITE);
                    return 0;
                }
                const DWORD error = GetLastError();
                if (error != ERROR_OPERATION_ABORTED)
                    return error;
                // Ctrl+C breaks the read off; its handler ends the process.
                if (ControlHandler::Interrupted())
                    Sleep(INFINITE);
            }
        },
        [](std::wstring_view shown) { WriteToPrompt(shown); },
    };
    return AskAtConsole(calls, text);
}

} // namespace vaskerel::cli
