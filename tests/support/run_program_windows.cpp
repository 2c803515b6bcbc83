// SPDX-License-Identifier: MIT

#include "support/run_program.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <thread>
#include <windows.h>

namespace vaskerel::testing {

namespace {

// Starts a program with CreateProcessW, its standard streams tied to pipes, a temporary file, a
// named path or the null device, and collects its output and exit status. The helpers turn UTF-8
// text into one command line and prepare the handles that the program inherits. RunProgram then
// closes its own copies of the program's ends, without which the pipes would not report their end.
// Input is fed and standard error drained on a thread each while the calling thread reads standard
// output, so a full pipe does not hold up the others.
std::wstring Wide(const std::string& text) {
    if (text.empty())
        return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// The program's path as Windows takes it. The build names it by its path on
// the building system; when that is a Linux path (a cross build run under
// Wine), Wine shows the Linux root as drive Z:.
std::wstring WindowsPath(const std::string& path) {
    std::wstring wide = Wide(path);
    // "/tmp/a" becomes "Z:\tmp\a"; a path that does not start with a slash stays as it is.
    if (!wide.empty() && wide[0] == L'/') {
        for (wchar_t& c : wide)
            c = c == L'/' ? L'\\' : c;
        wide.insert(0, L"Z:");
    }
    return wide;
}

// One argument on a command line as the C runtime splits it again.
std::wstring Quoted(const std::wstring& argument) {
    // An empty argument has to be quoted, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: there each is doubled and one more escapes
        // the quote, so a\"b becomes "a\\\"b". Before other characters they stay as they are.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// Reads `handle` to its end into `text`.
void ReadToEnd(HANDLE handle, std::string& text) {
    std::array<char, 65536> buffer;
    DWORD got = 0;
    // On a pipe ReadFile fails once the last writing handle is closed; that is the usual end here,
    // not an error to report.
    while (ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
           got > 0)
        text.append(buffer.data(), got);
}

// A plain pair that closes nothing itself: the caller of MakePipe owns both ends.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

// A pipe of which the program inherits the reading end or the writing end.
Pipe MakePipe(bool childReads) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Pipe pipe;
    if (!CreatePipe(&pipe.read, &pipe.write, &inherit, 0))
        throw std::runtime_error("CreatePipe");
    // CreatePipe made both ends inheritable, so the one this process keeps is taken out again. A
    // program that inherited the writing end of its own input would never see that input end.
    SetHandleInformation(childReads ? pipe.write : pipe.read, HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

HANDLE OpenInherited(const wchar_t* path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE handle = CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("CreateFileW");
    return handle;
}

// A file in the temporary folder that holds `bytes`, removed when it goes.
class TemporaryFile final {
public:
    explicit TemporaryFile(const std::string& bytes) {
        std::array<wchar_t, MAX_PATH + 1> folder{};
        std::array<wchar_t, MAX_PATH + 1> path{};
        // Given 0 as its number, GetTempFileNameW picks an unused name and creates the empty file,
        // which CREATE_ALWAYS below opens again.
        if (GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
            GetTempFileNameW(folder.data(), L"vsk", 0, path.data()) == 0)
            throw std::runtime_error("GetTempFileNameW");
        m_path = path.data();
        const HANDLE file = CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        const bool ok =
            file != INVALID_HANDLE_VALUE &&
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
        // The handle shares nothing, so OpenInherited could not open the file while this one was
        // still open.
        CloseHandle(file);
        if (!ok)
            throw std::runtime_error("WriteFile");
    }
    ~TemporaryFile() { DeleteFileW(m_path.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

} // namespace

Finished RunProgram(const std::string& program, const Launch& launch) {
    const std::wstring path = WindowsPath(program);
    std::wstring commandLine = Quoted(path);
    for (const std::string& argument : launch.arguments)
        commandLine += L" " + Quoted(Wide(argument));

    Pipe in = MakePipe(true);
    Pipe out = MakePipe(false);
    Pipe err = MakePipe(false);
    // Declared at this level so that the file outlives the program; it is deleted when RunProgram
    // returns.
    std::unique_ptr<TemporaryFile> file;
    HANDLE childIn = in.read;
    if (launch.from == InputFrom::File) {
        file = std::make_unique<TemporaryFile>(launch.input);
        childIn = OpenInherited(file->Path().c_str(), GENERIC_READ, OPEN_EXISTING);
    } else if (launch.from == InputFrom::NullDevice) {
        childIn = OpenInherited(L"NUL", GENERIC_READ, OPEN_EXISTING);
    } else if (launch.from == InputFrom::Path) {
        childIn = OpenInherited(WindowsPath(launch.input).c_str(), GENERIC_READ, OPEN_EXISTING);
    }
    const HANDLE childOut =
        launch.outputToNullDevice ? OpenInherited(L"NUL", GENERIC_WRITE, OPEN_EXISTING) : out.write;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = err.write;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to the command line, so it gets the string's own buffer. TRUE lets
    // the program inherit the handles.
    const bool started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    // The program holds its own copies now.
    CloseHandle(in.read);
    CloseHandle(out.write);
    CloseHandle(err.write);
    // The comparison keeps a handle that came from the pipe from being closed twice.
    if (childIn != in.read)
        CloseHandle(childIn);
    if (childOut != out.write)
        CloseHandle(childOut);
    if (!started) {
        CloseHandle(in.write);
        CloseHandle(out.read);
        CloseHandle(err.read);
        throw std::runtime_error("CreateProcessW");
    }
    CloseHandle(process.hThread);

    Finished finished;
    // Runs for every kind of input, since it also closes in.write. A program that stops reading
    // makes WriteFile fail, which ends the feeding early.
    std::thread writer([&] {
        if (launch.from == InputFrom::Pipe) {
            std::size_t fed = 0;
            DWORD written = 0;
            while (fed < launch.input.size() &&
                   WriteFile(in.write, launch.input.data() + fed,
                             static_cast<DWORD>(launch.input.size() - fed), &written, nullptr))
                fed += written;
        }
        CloseHandle(in.write);
    });
    // finished.err belongs to this thread until the join; the calling thread touches only the
    // other fields, so no lock is needed.
    std::thread errors([&] { ReadToEnd(err.read, finished.err); });
    if (launch.leaveAfterFirstLine) {
        std::array<char, 4096> buffer;
        DWORD got = 0;
        while (
            finished.out.find('\n') == std::string::npos &&
            ReadFile(out.read, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
            got > 0)
            finished.out.append(buffer.data(), got);
    } else {
        ReadToEnd(out.read, finished.out);
    }
    // Closed before the wait: after an early leave, the program's further writes must fail rather
    // than block on a full pipe.
    CloseHandle(out.read);
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        finished.exited = true;
        finished.status = static_cast<int>(code);
    } else {
        // `exited` stays false and `status` -1. Ending the program also closes its pipe ends, on
        // which the two threads may still be blocked.
        TerminateProcess(process.hProcess, 1); // a program that hangs fails its test
    }
    // Both threads use locals by reference, so they must end before the return, and err.read may
    // be closed only after its reader is done.
    writer.join();
    errors.join();
    CloseHandle(err.read);
    CloseHandle(process.hProcess);
    return finished;
}

} // namespace vaskerel::testing
