// SPDX-License-Identifier: MIT

#include "platform/terminal.h"
#include "platform/wipe.h"

#include <array>
#include <io.h>
#include <string>
#include <string_view>
#include <windows.h>

namespace vaskerel::cli {

namespace {

// What the control handler needs, set before it is installed.
HANDLE g_console = INVALID_HANDLE_VALUE; // the console's input
HANDLE g_prompt = INVALID_HANDLE_VALUE;  // where the prompt and the closing line end go
DWORD g_mode = 0;                        // the console's own input mode
HANDLE g_interrupted = nullptr;          // set once the handler has run

void WriteToPrompt(const wchar_t* text) {
    DWORD written = 0;
    const DWORD length = static_cast<DWORD>(std::wstring_view(text).size());
    if (WriteConsoleW(g_prompt, text, length, &written, nullptr) == 0) {
        // Not a console after all: the prompt's bytes as they are.
        const std::string bytes(text, text + length);
        WriteFile(g_prompt, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
}

// Ctrl+C, Ctrl+Break, a closed console window, a log-off or shutdown: the
// console's mode as it was and the line ended, then the end of the process
// with the status Windows gives a program that Ctrl+C ends (Wine's own
// handler would give 0, which a script takes for success).
BOOL WINAPI OnControl(DWORD) {
    SetConsoleMode(g_console, g_mode);
    WriteToPrompt(L"\r\n");
    SetEvent(g_interrupted);
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

// Echo off while it lives; the console's mode and the control handler back
// when it goes, on every way out of the reading.
class QuietConsole final {
public:
    explicit QuietConsole(HANDLE console) {
        g_console = console;
        m_openedPrompt =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        g_prompt = m_openedPrompt != INVALID_HANDLE_VALUE ? m_openedPrompt
                                                          : GetStdHandle(STD_ERROR_HANDLE);
        g_interrupted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_quiet = GetConsoleMode(console, &g_mode) != 0;
        if (m_quiet) {
            SetConsoleCtrlHandler(&OnControl, TRUE);
            // Whatever was typed ahead was echoed: it goes with the echo.
            FlushConsoleInputBuffer(console);
            SetConsoleMode(console, (g_mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) &
                                        ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
        }
        const std::string_view prompt(kPasswordPrompt); // ASCII
        WriteToPrompt(std::wstring(prompt.begin(), prompt.end()).c_str());
    }
    ~QuietConsole() {
        if (m_quiet) {
            SetConsoleMode(g_console, g_mode);
            SetConsoleCtrlHandler(&OnControl, FALSE);
        }
        WriteToPrompt(L"\r\n");
        if (m_openedPrompt != INVALID_HANDLE_VALUE)
            CloseHandle(m_openedPrompt);
        CloseHandle(g_interrupted);
        g_interrupted = nullptr;
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

    // After a read that the console broke off: whether Ctrl+C (or another
    // control event) did it, in which case the handler ends the process.
    static bool Interrupted() { return WaitForSingleObject(g_interrupted, 1000) == WAIT_OBJECT_0; }

private:
    bool m_quiet = false;
    HANDLE m_openedPrompt = INVALID_HANDLE_VALUE;
};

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

} // namespace

int ReadPasswordFromTerminal(int fd, std::string& text) {
    Wipe(text);
    const HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    std::array<wchar_t, 1024> buffer;
    std::wstring line;
    DWORD error = 0;
    {
        QuietConsole quiet(console);
        for (;;) {
            DWORD got = 0;
            const bool read = ReadConsoleW(console, buffer.data(),
                                           static_cast<DWORD>(buffer.size()), &got, nullptr) != 0;
            if (!read && GetLastError() != ERROR_OPERATION_ABORTED) {
                error = GetLastError();
                break;
            }
            if (!read || got == 0) {
                // Ctrl+C breaks the read off; its handler ends the process.
                if (QuietConsole::Interrupted())
                    Sleep(INFINITE);
                if (read)
                    break; // nothing, and no Ctrl+C: the console's input has ended
                continue;
            }
            MakeRoom(line, got);
            line.append(buffer.data(), got);
            if (line.back() == L'\n')
                break;
        }
    }
    WipeBytes(buffer.data(), sizeof buffer);
    // The line ends in CR LF; Ctrl+Z at its start is the end of the input,
    // as Ctrl+D is at a Linux terminal.
    std::size_t length = line.size();
    while (length > 0 && (line[length - 1] == L'\n' || line[length - 1] == L'\r'))
        --length;
    if (length > 0 && line[0] == L'\x1a')
        length = 0;
    if (error == 0 && length > 0) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(length),
                                             nullptr, 0, nullptr, nullptr);
        text.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(length), text.data(), size,
                            nullptr, nullptr);
    }
    WipeBytes(line.data(), line.size() * sizeof(wchar_t));
    return error == 0 ? 0 : EIO;
}

} // namespace vaskerel::cli
