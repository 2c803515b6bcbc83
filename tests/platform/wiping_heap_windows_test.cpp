// SPDX-License-Identifier: MIT

// The heap that every executable links on Windows, in a test program that
// links it too: a pointer that is no live block of the heap ends the
// process before the wiping writes a byte. The test starts itself again,
// as a child that hands the heap such a pointer, under the debug API, so
// that when the child stops at the end it sees the child's memory as it
// was then: a live block that lies after the bad one is whole.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <malloc.h>
#include <string>
#include <windows.h>

namespace {

// What makes the program the child, followed by the way it goes wrong.
constexpr char kChildFlag[] = "--bad-block=";
constexpr std::size_t kSize = 64;
constexpr char kNeighbourByte = 'N';

// Through pointers that the compiler cannot see through, so that it neither
// warns of nor drops the calls.
void (*volatile g_free)(void*) = &std::free;
void* (*volatile g_realloc)(void*, std::size_t) = &std::realloc;

// The child: a block that the heap cannot size, and after it a live one,
// whose addresses go to standard output before the bad block goes to the
// heap. Returns only if the heap let the bad block pass.
int HandABadBlockToTheHeap(const std::string& how) {
    const bool aligned = how == "free-aligned";
    // Two of a kind, so that the heap puts the second after the first.
    void* block = aligned ? _aligned_malloc(kSize, 64) : std::malloc(kSize);
    void* neighbour = aligned ? _aligned_malloc(kSize, 64) : std::malloc(kSize);
    if (block == nullptr || neighbour == nullptr)
        return 2;
    std::memset(neighbour, kNeighbourByte, kSize);
    std::printf("%llx %llx\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(block)),
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(neighbour)));
    std::fflush(stdout);
    if (!aligned)
        g_free(block);
    if (how == "realloc-freed")
        g_realloc(block, 2 * kSize);
    else
        g_free(block);
    return 0;
}

// How the child ended, as its debugger saw it.
struct Ending {
    bool stopped = false; // by an exception, rather than by its own exit
    DWORD code = 0;       // the exception's code, or the exit code
    ULONG_PTR detail = 0; // the exception's first detail
    UINT_PTR block = 0;
    UINT_PTR neighbour = 0;
    bool neighbourWhole = false; // when it stopped
};

// Runs this program as the child `how` under the debug API, to its end.
Ending RunChild(const std::string& how) {
    Ending ending;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (CreatePipe(&reader, &writer, &inherit, 0) == 0)
        return ending;
    SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::string flag = kChildFlag + how;
    std::wstring command =
        L"\"" + std::wstring(self) + L"\" " + std::wstring(flag.begin(), flag.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writer;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    const BOOL started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, DEBUG_ONLY_THIS_PROCESS,
                       nullptr, nullptr, &startup, &child);
    CloseHandle(writer);
    if (started == 0) {
        CloseHandle(reader);
        return ending;
    }
    for (bool running = true; running;) {
        DEBUG_EVENT event{};
        if (WaitForDebugEvent(&event, 60000) == 0) {
            TerminateProcess(child.hProcess, 1);
            break;
        }
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT: {
            const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
            if (record.ExceptionCode == EXCEPTION_BREAKPOINT && !ending.stopped)
                break; // the loader's, as the child starts
            ending.stopped = true;
            ending.code = record.ExceptionCode;
            ending.detail = record.NumberParameters > 0 ? record.ExceptionInformation[0] : 0;
            char line[64] = {};
            DWORD waiting = 0;
            DWORD got = 0;
            unsigned long long block = 0;
            unsigned long long neighbour = 0;
            if (PeekNamedPipe(reader, nullptr, 0, nullptr, &waiting, nullptr) != 0 && waiting > 0 &&
                ReadFile(reader, line, sizeof line - 1, &got, nullptr) != 0 &&
                std::sscanf(line, "%llx %llx", &block, &neighbour) == 2) {
                ending.block = static_cast<UINT_PTR>(block);
                ending.neighbour = static_cast<UINT_PTR>(neighbour);
                char bytes[kSize] = {};
                SIZE_T read = 0;
                ending.neighbourWhole =
                    ReadProcessMemory(child.hProcess, reinterpret_cast<void*>(ending.neighbour),
                                      bytes, kSize, &read) != 0 &&
                    read == kSize &&
                    std::string(bytes, kSize) == std::string(kSize, kNeighbourByte);
            }
            TerminateProcess(child.hProcess, record.ExceptionCode);
            break;
        }
        case EXIT_PROCESS_DEBUG_EVENT:
            if (!ending.stopped)
                ending.code = event.u.ExitProcess.dwExitCode;
            running = false;
            break;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
    }
    WaitForSingleObject(child.hProcess, 60000);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    CloseHandle(reader);
    return ending;
}

class BadBlock : public testing::TestWithParam<const char*> {};

// A block freed twice, a freed block given to realloc, and a block of
// _aligned_malloc (which starts inside a block of the heap) given to free:
// the C library cannot size any of them, and the process ends at once, by
// __fastfail, its live blocks as they were.
TEST_P(BadBlock, EndsTheProcessBeforeAByteIsWritten) {
    const Ending ending = RunChild(GetParam());
    ASSERT_TRUE(ending.stopped) << "the child ended by itself, with " << ending.code;
    ASSERT_NE(ending.block, 0u) << "the child stopped before it named its blocks";
    // A wipe that ran on past the block would reach the neighbour.
    ASSERT_GT(ending.neighbour, ending.block);
    EXPECT_EQ(ending.code, DWORD{STATUS_STACK_BUFFER_OVERRUN});
    EXPECT_EQ(ending.detail, ULONG_PTR{FAST_FAIL_INVALID_ARG});
    EXPECT_TRUE(ending.neighbourWhole);
}

INSTANTIATE_TEST_SUITE_P(Ways, BadBlock,
                         testing::Values("free-twice", "realloc-freed", "free-aligned"),
                         [](const testing::TestParamInfo<const char*>& way) {
                             std::string name = way.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

} // namespace

int main(int argc, char** argv) {
    const std::size_t flag = std::strlen(kChildFlag);
    if (argc == 2 && std::strncmp(argv[1], kChildFlag, flag) == 0)
        return HandABadBlockToTheHeap(argv[1] + flag);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
