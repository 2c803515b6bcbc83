// SPDX-License-Identifier: MIT

// The password prompt at a real console, the keys typed into its input
// buffer by the test: echo goes off whatever handle the standard input has,
// and what was typed after the line is gone when the prompt ends.

#include "platform/terminal.h"

#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace vaskerel {
namespace {

// Gives this process a console without a window: that of a cmd.exe started
// with CREATE_NO_WINDOW, which waits for commands on a pipe and ends when
// the pipe closes, once this process is attached to its console. Under
// ctest the tests have no console (Wine gives one to a program started on
// a terminal alone), and AllocConsole would open a window.
bool BorrowConsole() {
    static const bool borrowed = [] {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE commands = nullptr;
        HANDLE writer = nullptr;
        if (CreatePipe(&commands, &writer, &inherit, 0) == 0)
            return false;
        SetHandleInformation(writer, HANDLE_FLAG_INHERIT, 0);
        const HANDLE nothing = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit,
                                           OPEN_EXISTING, 0, nullptr);
        wchar_t system[MAX_PATH];
        const UINT length = GetSystemDirectoryW(system, MAX_PATH);
        std::wstring program = std::wstring(system, length) + L"\\cmd.exe";
        std::wstring command = L"cmd.exe /d /q";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = commands;
        startup.hStdOutput = nothing;
        startup.hStdError = nothing;
        PROCESS_INFORMATION shell{};
        const bool started =
            CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                           CREATE_NO_WINDOW, nullptr, nullptr, &startup, &shell) != 0;
        CloseHandle(commands);
        CloseHandle(nothing);
        bool attached = false;
        if (started) {
            FreeConsole();
            // Its console is there once it has started.
            for (int tries = 0; tries < 200 && !attached; ++tries) {
                attached = AttachConsole(shell.dwProcessId) != 0;
                if (!attached)
                    Sleep(50);
            }
            CloseHandle(shell.hThread);
            CloseHandle(shell.hProcess);
        }
        CloseHandle(writer); // the shell ends; the console stays with this process
        return attached;
    }();
    return borrowed;
}

HANDLE OpenInput(DWORD access) {
    return CreateFileW(L"CONIN$", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

// Puts `keys` into the console's input buffer, as if they were typed.
void Type(HANDLE keyboard, const std::wstring& keys) {
    std::vector<INPUT_RECORD> records(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
        records[i].EventType = KEY_EVENT;
        key.bKeyDown = TRUE;
        key.wRepeatCount = 1;
        key.wVirtualKeyCode = keys[i] == L'\r' ? VK_RETURN : 0;
        key.uChar.UnicodeChar = keys[i];
    }
    DWORD written = 0;
    WriteConsoleInputW(keyboard, records.data(), static_cast<DWORD>(records.size()), &written);
}

// A console's usual mode: echo, line editing, Ctrl+C, insert and quick
// edit mode, the mouse.
constexpr DWORD kUsual = 0x1f7;

// The standard input as a handle for reading alone (cmd.exe's `<CON`), on
// which the console refuses to change the mode, and as one for reading and
// writing. A password and a second line are typed at once, as a paste
// types them, once echo is off: the password is read, echo was off, the
// console has its mode back and the second line is gone, not left for the
// shell to run.
TEST(ConsolePromptAtAConsole, TurnsEchoOffAndLeavesNothingTyped) {
    ASSERT_TRUE(BorrowConsole());
    const HANDLE keyboard = OpenInput(GENERIC_READ | GENERIC_WRITE);
    ASSERT_NE(keyboard, INVALID_HANDLE_VALUE);
    for (const DWORD access : {DWORD{GENERIC_READ}, DWORD{GENERIC_READ | GENERIC_WRITE}}) {
        SCOPED_TRACE(access == GENERIC_READ ? "for reading alone" : "for reading and writing");
        ASSERT_NE(SetConsoleMode(keyboard, kUsual), 0);
        const HANDLE input = OpenInput(access);
        ASSERT_NE(input, INVALID_HANDLE_VALUE);
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(input), _O_RDONLY);
        ASSERT_GE(fd, 0);

        // Types once echo is off, or after ten seconds without.
        std::atomic<bool> quiet{false};
        std::thread typist([&] {
            for (int tries = 0; tries < 200 && !quiet; ++tries) {
                DWORD mode = 0;
                quiet = GetConsoleMode(keyboard, &mode) != 0 && (mode & ENABLE_ECHO_INPUT) == 0;
                if (!quiet)
                    Sleep(50);
            }
            Type(keyboard, L"hunter2\rnext\r");
        });
        std::string text;
        const int result = cli::ReadPasswordFromTerminal(fd, text);
        typist.join();
        _close(fd);

        EXPECT_TRUE(quiet) << "echo stayed on";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(text, "hunter2");
        DWORD mode = 0;
        EXPECT_NE(GetConsoleMode(keyboard, &mode), 0);
        EXPECT_EQ(mode, kUsual);
        DWORD left = 0;
        EXPECT_NE(GetNumberOfConsoleInputEvents(keyboard, &left), 0);
        EXPECT_EQ(left, 0u) << "typed and not read";
        FlushConsoleInputBuffer(keyboard);
    }
    CloseHandle(keyboard);
}

} // namespace
} // namespace vaskerel
