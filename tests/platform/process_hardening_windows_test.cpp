// SPDX-License-Identifier: MIT

#include "platform/processhardening.h"
#include "platform/processhardening_windows.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>
// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <oleauto.h>
// clang-format on

// kernel32's; MinGW's werapi.h does not compile on its own.
extern "C" HRESULT WINAPI WerGetFlags(HANDLE process, PDWORD flags);

namespace vaskerel {
namespace {

constexpr DWORD kOutsideAccess =
    SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE;
constexpr DWORD kThreadOutsideAccess =
    SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION | THREAD_TERMINATE;
constexpr DWORD kTokenOutsideAccess = TOKEN_QUERY | TOKEN_DUPLICATE;

// Opens this process by its id, as another process of the same user would,
// with `access`; returns the error, 0 if it opened.
DWORD OpenSelf(DWORD access) {
    const HANDLE process = OpenProcess(access, FALSE, GetCurrentProcessId());
    if (process == nullptr)
        return GetLastError();
    CloseHandle(process);
    return 0;
}

// The access each ACE of `acl` grants, in order; an ACE that denies or
// audits counts as ~0.
std::vector<DWORD> GrantedBy(const ACL* acl) {
    std::vector<DWORD> granted;
    for (DWORD i = 0; acl != nullptr && i < acl->AceCount; ++i) {
        void* ace = nullptr;
        if (GetAce(const_cast<ACL*>(acl), i, &ace) == 0)
            break;
        const auto* header = static_cast<ACE_HEADER*>(ace);
        granted.push_back(header->AceType == ACCESS_ALLOWED_ACE_TYPE
                              ? static_cast<ACCESS_ALLOWED_ACE*>(ace)->Mask
                              : ~DWORD{0});
    }
    return granted;
}

// What the access list of the kernel object `handle` grants.
std::vector<DWORD> GrantedAccess(HANDLE handle) {
    ACL* dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                        &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    std::vector<DWORD> granted = GrantedBy(dacl);
    LocalFree(descriptor);
    return granted;
}

std::vector<DWORD> GrantedAccess() {
    return GrantedAccess(GetCurrentProcess());
}

// What the access list a new object gets from the process's token grants.
std::vector<DWORD> DefaultAccess() {
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) == 0)
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenDefaultDacl, nullptr, 0, &size);
    std::vector<unsigned char> bytes(size);
    std::vector<DWORD> granted;
    if (size != 0 && GetTokenInformation(token, TokenDefaultDacl, bytes.data(), size, &size) != 0)
        granted = GrantedBy(reinterpret_cast<TOKEN_DEFAULT_DACL*>(bytes.data())->DefaultDacl);
    CloseHandle(token);
    return granted;
}

// Opens the thread `id`, as another process of the same user would, with
// `access`; returns the error, 0 if it opened.
DWORD OpenThreadOf(DWORD id, DWORD access) {
    const HANDLE thread = OpenThread(access, FALSE, id);
    if (thread == nullptr)
        return GetLastError();
    CloseHandle(thread);
    return 0;
}

// Opens the token of the process that `process` refers to with `access`;
// returns the error, 0 if it opened.
DWORD OpenTokenOf(HANDLE process, DWORD access) {
    HANDLE token = nullptr;
    if (OpenProcessToken(process, access, &token) == 0)
        return GetLastError();
    CloseHandle(token);
    return 0;
}

// This process's token, opened with the right to read its access list,
// which the handle keeps after the hardening; null if it could not.
HANDLE OpenTokenToRead() {
    HANDLE token = nullptr;
    return OpenProcessToken(GetCurrentProcess(), READ_CONTROL, &token) != 0 ? token : nullptr;
}

bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The test process hardens itself: nothing in it needs more afterwards.
// GoogleTest opens the running thread by its id, as another process would,
// the first time it records a result on it, with more than a hardened
// thread grants: the tests record one before they harden their process.

TEST(ProcessHardening, NoDumpAndNoReadingFromOutside) {
    SUCCEED();
    ASSERT_TRUE(HardenProcess());
    // A crash shows no dialog and leaves no report to send.
    EXPECT_NE(GetErrorMode() & SEM_NOGPFAULTERRORBOX, 0u);
    // The user, OWNER RIGHTS and the system may wait for it, ask its name
    // and exit code, and end it: nothing more, and no one else anything.
    EXPECT_EQ(GrantedAccess(), std::vector<DWORD>(3, kOutsideAccess));
    // Its own pseudo handle keeps every right, so doing it again works.
    EXPECT_TRUE(HardenProcess());

    if (UnderWine())
        GTEST_SKIP() << "Wine keeps a process's access list but does not check it when "
                        "another process opens it";
    for (const DWORD access :
         {DWORD{PROCESS_VM_READ}, DWORD{PROCESS_VM_WRITE}, DWORD{PROCESS_CREATE_THREAD},
          DWORD{PROCESS_DUP_HANDLE}, DWORD{WRITE_DAC}, DWORD{PROCESS_ALL_ACCESS}}) {
        SCOPED_TRACE(access);
        EXPECT_EQ(OpenSelf(access), DWORD{ERROR_ACCESS_DENIED});
    }
    EXPECT_EQ(OpenSelf(kOutsideAccess), 0u);
}

// Every thread of the process, the one that hardens it and those started
// afterwards, through the C++ library or Windows itself, lets other
// processes of the user wait for it, ask about it and end it: nothing more.
TEST(ProcessHardening, ThreadsAreClosedToo) {
    SUCCEED();
    const std::vector<DWORD> restricted(3, kThreadOutsideAccess);
    // A thread that was there before.
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(go, nullptr);
    std::vector<DWORD> earlier;
    std::thread before([&] {
        WaitForSingleObject(go, INFINITE);
        earlier = GrantedAccess(GetCurrentThread());
    });
    ASSERT_TRUE(HardenProcess());
    SetEvent(go);
    before.join();
    CloseHandle(go);
    EXPECT_EQ(earlier, restricted);

    EXPECT_EQ(GrantedAccess(GetCurrentThread()), restricted);
    EXPECT_EQ(DefaultAccess(), restricted);
    std::vector<DWORD> started;
    std::thread([&] { started = GrantedAccess(GetCurrentThread()); }).join();
    EXPECT_EQ(started, restricted);
    DWORD id = 0;
    const HANDLE windowsThread = CreateThread(
        nullptr, 0, [](void*) -> DWORD { return 0; }, nullptr, 0, &id);
    ASSERT_NE(windowsThread, nullptr);
    WaitForSingleObject(windowsThread, INFINITE); // under Wine it sets its list as it starts
    EXPECT_EQ(GrantedAccess(windowsThread), restricted);
    CloseHandle(windowsThread);

    // Opened by its id, as another process of the user would open it (Wine
    // checks a thread's list, unlike a process's).
    for (const DWORD access :
         {DWORD{THREAD_SUSPEND_RESUME}, DWORD{THREAD_SET_CONTEXT}, DWORD{THREAD_GET_CONTEXT},
          DWORD{THREAD_SET_INFORMATION}, DWORD{THREAD_ALL_ACCESS}}) {
        SCOPED_TRACE(access);
        EXPECT_EQ(OpenThreadOf(GetCurrentThreadId(), access), DWORD{ERROR_ACCESS_DENIED});
    }
    // The owner may always rewrite the list, unless an ACE for OWNER RIGHTS
    // says otherwise, which Wine does not heed.
    if (!UnderWine()) {
        EXPECT_EQ(OpenThreadOf(GetCurrentThreadId(), WRITE_DAC), DWORD{ERROR_ACCESS_DENIED});
    }
    EXPECT_EQ(OpenThreadOf(GetCurrentThreadId(), kThreadOutsideAccess), 0u);
}

// The process's token lets other processes of the user, which reach it
// through the right to ask the process's name, read it and copy it alone:
// not set the default access list that the process's new threads start
// with, nor anything else in it. The process itself hardens again.
TEST(ProcessHardening, TheTokenCanOnlyBeReadFromOutside) {
    SUCCEED();
    const HANDLE token = OpenTokenToRead();
    ASSERT_NE(token, nullptr);
    ASSERT_EQ(OpenTokenOf(GetCurrentProcess(), TOKEN_ADJUST_DEFAULT), 0u);
    ASSERT_TRUE(HardenProcess());
    EXPECT_EQ(GrantedAccess(token), std::vector<DWORD>(3, kTokenOutsideAccess));
    CloseHandle(token);

    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId());
    ASSERT_NE(process, nullptr);
    for (const DWORD access : {DWORD{TOKEN_ADJUST_DEFAULT}, DWORD{TOKEN_ADJUST_PRIVILEGES},
                               DWORD{TOKEN_ADJUST_GROUPS}, DWORD{TOKEN_ALL_ACCESS}}) {
        SCOPED_TRACE(access);
        EXPECT_EQ(OpenTokenOf(process, access), DWORD{ERROR_ACCESS_DENIED});
    }
    // The owner may always rewrite the list, unless an ACE for OWNER RIGHTS
    // says otherwise, which Wine does not heed.
    if (!UnderWine()) {
        EXPECT_EQ(OpenTokenOf(process, WRITE_DAC), DWORD{ERROR_ACCESS_DENIED});
    }
    EXPECT_EQ(OpenTokenOf(process, kTokenOutsideAccess), 0u);
    CloseHandle(process);
    EXPECT_TRUE(HardenProcess());
}

// A step that fails keeps no other from being taken: given a handle to the
// process without the right to change its access list, the hardening sets
// the token's list, the threads' default one and this thread's all the
// same, and tells the failure.
TEST(ProcessHardening, AListThatCannotBeSetStopsNoOther) {
    SUCCEED();
    const std::vector<DWORD> restricted(3, kThreadOutsideAccess);
    ASSERT_NE(GrantedAccess(GetCurrentThread()), restricted);
    const HANDLE token = OpenTokenToRead();
    ASSERT_NE(token, nullptr);
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId());
    ASSERT_NE(process, nullptr);

    EXPECT_EQ(HardenProcessThrough(process), DWORD{ERROR_ACCESS_DENIED});
    EXPECT_NE(GrantedAccess(), std::vector<DWORD>(3, kOutsideAccess));
    EXPECT_EQ(GrantedAccess(token), std::vector<DWORD>(3, kTokenOutsideAccess));
    EXPECT_EQ(DefaultAccess(), restricted);
    EXPECT_EQ(GrantedAccess(GetCurrentThread()), restricted);
    CloseHandle(process);
    CloseHandle(token);
}

// Windows Error Reporting leaves the heap out of a report of the process,
// for a crash that ends it without the unhandled-exception filter (a
// __fastfail) or a hang.
TEST(ProcessHardening, ErrorReportsLeaveTheHeapOut) {
    SUCCEED();
    ASSERT_TRUE(HardenProcess());
    DWORD flags = 0;
    const HRESULT read = WerGetFlags(GetCurrentProcess(), &flags);
    if (read == E_NOTIMPL && UnderWine())
        GTEST_SKIP() << "Wine's WerGetFlags is a stub that tells nothing";
    ASSERT_EQ(read, S_OK);
    EXPECT_NE(flags & 1u, 0u) << "WER_FAULT_REPORTING_FLAG_NOHEAP";
}

// Whether a busy block of the process's heap, from which oleaut32 takes its
// strings, holds `address`.
bool HeldInProcessHeap(const void* address) {
    const HANDLE heap = GetProcessHeap();
    HeapLock(heap);
    PROCESS_HEAP_ENTRY entry{};
    bool held = false;
    while (!held && HeapWalk(heap, &entry) != 0) {
        const auto* start = static_cast<const char*>(entry.lpData);
        held = (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0 &&
               static_cast<const char*>(address) >= start &&
               static_cast<const char*>(address) < start + entry.cbData;
    }
    HeapUnlock(heap);
    return held;
}

// In the window program, a string that UI Automation frees (a password that
// a screen reader asked for among them) goes back to the heap at once,
// instead of staying taken in oleaut32's cache of strings for later.
TEST(WindowProgramHardening, FreedStringsAreNotKept) {
    HardenWindowProgram();
    for (int round = 0; round < 3; ++round) {
        BSTR text = SysAllocString(L"hunter2");
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(HeldInProcessHeap(text));
        SysFreeString(text);
        EXPECT_FALSE(HeldInProcessHeap(text));
    }
}

} // namespace
} // namespace vaskerel
