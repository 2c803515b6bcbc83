// SPDX-License-Identifier: MIT

#include "platform/processhardening_windows.h"

#include "platform/processhardening.h"
#include "platform/processhardening_p.h"
#include "platform/win32handle_windows.h"

#include <array>
#include <atomic>
#include <string>
#include <vector>
// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <tlhelp32.h>
// clang-format on

namespace vaskerel {

namespace {

// What anyone may still do with the process from outside: wait for it, ask
// its name and exit code, and end it. Reading or writing its memory,
// debugging it, starting a thread in it, duplicating its handles and
// changing who may do what with it are not among these.
constexpr DWORD kOutsideAccess =
    SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE;

// The same for each of its threads: wait for one, ask its id and times, end
// it. Suspending it, reading or setting its registers (and with them where
// it runs), queueing a call to it, impersonating through it and changing
// who may do what with it are not among these.
constexpr DWORD kThreadOutsideAccess =
    SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION | THREAD_TERMINATE;

// The same for its token, which another process of the user reaches with no
// more than the right to ask the process's name: read it (its user, groups
// and privileges), and make a token of its own from it, as Windows' own
// functions that check the process's user against an access list do
// (ImpersonateSelf, CheckTokenMembership without a token); a copy is a
// token of its own, and what is done to it does not reach this one.
// Changing the default access list that new threads and objects get, the
// privileges, the groups, and who may do what with the token are not among
// these.
constexpr DWORD kTokenOutsideAccess = TOKEN_QUERY | TOKEN_DUPLICATE;

// A crash ends the process on the spot: no Windows Error Reporting, so no
// crash dump of its memory and no dialog.
LONG WINAPI EndAtOnce(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH; // never reached
}

// kernel32's, declared here: MinGW's werapi.h does not compile on its own.
extern "C" HRESULT WINAPI WerSetFlags(DWORD flags);
constexpr DWORD kWerFaultReportingFlagNoHeap = 1; // WER_FAULT_REPORTING_FLAG_NOHEAP

// A crash that the filter above never sees still reaches Windows Error
// Reporting: a __fastfail (the wiping heap's, for a pointer that is no
// block; a system DLL's) ends the process without running it. The report
// of such a crash, or of a hang, then leaves the heap out, where the
// passwords are. Returns a Windows error code (an HRESULT), 0 on success.
DWORD KeepHeapOutOfReports() {
    const HRESULT result = WerSetFlags(kWerFaultReportingFlagNoHeap);
    return SUCCEEDED(result) ? 0 : static_cast<DWORD>(result);
}

// An access list that grants the user, the system and the owner's implicit
// rights (OWNER RIGHTS, which would otherwise let the owner rewrite the
// list) `access` alone.
class OutsideAccessList final {
public:
    // The list is empty (Get() is null) when it could not be built;
    // Error() says why.
    explicit OutsideAccessList(DWORD access) {
        OwnedHandle token;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive()) == 0) {
            m_error = GetLastError();
            return;
        }
        DWORD size = 0;
        GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
        std::vector<unsigned char> user(size);
        if (size == 0 ||
            GetTokenInformation(token.Get(), TokenUser, user.data(), size, &size) == 0) {
            m_error = GetLastError();
            return;
        }
        const PSID userSid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;

        SID_IDENTIFIER_AUTHORITY creator = SECURITY_CREATOR_SID_AUTHORITY;
        SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
        OwnedSid ownerRights;
        OwnedSid system;
        if (AllocateAndInitializeSid(&creator, 1, SECURITY_CREATOR_OWNER_RIGHTS_RID, 0, 0, 0, 0, 0,
                                     0, 0, ownerRights.Receive()) == 0 ||
            AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0,
                                     system.Receive()) == 0) {
            m_error = GetLastError();
            return;
        }
        const std::array<PSID, 3> sids = {userSid, ownerRights.Get(), system.Get()};
        DWORD aclSize = sizeof(ACL);
        for (const PSID sid : sids)
            aclSize += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(sid);
        m_bytes.resize(aclSize);
        if (InitializeAcl(Get(), aclSize, ACL_REVISION) == 0)
            m_error = GetLastError();
        for (const PSID sid : sids) {
            if (m_error == 0 && AddAccessAllowedAce(Get(), ACL_REVISION, access, sid) == 0)
                m_error = GetLastError();
        }
        if (m_error != 0)
            m_bytes.clear();
    }

    ACL* Get() { return m_bytes.empty() ? nullptr : reinterpret_cast<ACL*>(m_bytes.data()); }
    DWORD Error() const { return m_error; }

private:
    std::vector<unsigned char> m_bytes;
    DWORD m_error = 0;
};

// Gives the kernel object `handle` the access list `acl`, and no more the
// lists of its parents. Returns a Windows error code, 0 on success.
DWORD SetAccessList(HANDLE handle, ACL* acl) {
    return SetSecurityInfo(handle, SE_KERNEL_OBJECT,
                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                           nullptr, acl, nullptr);
}

// Replaces the access list of the process, reached through `process`, with
// one that grants kOutsideAccess alone. Other processes of the same user
// then cannot open it to read its memory, write a dump of it or attach a
// debugger; the process itself keeps full access through its own pseudo
// handle.
DWORD RestrictProcessAccess(HANDLE process) {
    OutsideAccessList list(kOutsideAccess);
    return list.Get() == nullptr ? list.Error() : SetAccessList(process, list.Get());
}

// The process's own token, opened once, before its access list changes,
// with the rights that the hardening needs, and kept as long as the
// process lives: the process opens its token as any other process of its
// user would, so afterwards it could not open it so again. No other process
// can take the handle, since none may duplicate this one's handles.
struct OwnToken {
    HANDLE handle = nullptr;
    DWORD error = 0; // why it could not be opened
};

const OwnToken& Token() {
    static const OwnToken token = [] {
        OwnToken own;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_ADJUST_DEFAULT | WRITE_DAC,
                             &own.handle) == 0) {
            own.handle = nullptr;
            own.error = GetLastError();
        }
        return own;
    }();
    return token;
}

// Replaces the token's own access list with one that grants
// kTokenOutsideAccess alone. Any process of the user may open the process
// to ask its name, and with that its token, which grants the user every
// right by default: among them to set the default access list that the
// process's new threads start with, as one that lets the user in again,
// before a new thread's first act sets a list of its own (OnThreadEvent).
DWORD RestrictTokenAccess() {
    if (Token().handle == nullptr)
        return Token().error;
    OutsideAccessList list(kTokenOutsideAccess);
    return list.Get() == nullptr ? list.Error() : SetAccessList(Token().handle, list.Get());
}

// The access list every thread gets once the process is hardened; null
// before. It lives as long as the process.
std::atomic<ACL*> g_threadList{nullptr};

// Run by Windows in every thread that starts, before the thread's own code
// (the TLS callbacks of the executable, which the MinGW runtime's TLS
// directory lists from the .CRT$XL sections).
void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID) {
    if (reason != DLL_THREAD_ATTACH)
        return;
    if (ACL* const list = g_threadList.load())
        SetAccessList(GetCurrentThread(), list);
}

[[maybe_unused]] __attribute__((used, section(".CRT$XLV")))
const PIMAGE_TLS_CALLBACK kOnThreadEvent = &OnThreadEvent;

// The same for the threads: a thread that another process may suspend and
// set the registers of runs that process's code with this one's memory.
// Windows gives a new thread the default access list of its creator's
// token, which grants the user everything: that list becomes one that
// grants kThreadOutsideAccess alone, so every thread started from now on
// (the windows' toolkit's, the C runtime's, the system's thread pool's)
// starts restricted. Each thread sets the list on itself as it starts,
// too (OnThreadEvent), since Wine gives new threads no list from the
// token; the threads already running get it now, this one first.
//
// The token's default list is also what any other object the process
// creates without a list of its own gets: events, mutexes, sections, pipes,
// a child process and its threads; files and registry keys get the lists
// their folders and parent keys hand down. For these the same bits grant
// little (waiting, querying; for a pipe, reading), so another process of
// the user can no longer open them by name to change them. Vaskerel names
// none, and shares none but by handle, which this does not touch: the
// creator's handle and the handles duplicated from it keep their access.
// Code in the process that opens one of its own threads by its id gets no
// more than another process would: nothing in the programs does.
DWORD RestrictThreadAccess() {
    static OutsideAccessList list(kThreadOutsideAccess);
    if (list.Get() == nullptr)
        return list.Error();
    g_threadList = list.Get();
    if (Token().handle == nullptr)
        return Token().error;
    TOKEN_DEFAULT_DACL defaultList{list.Get()};
    if (SetTokenInformation(Token().handle, TokenDefaultDacl, &defaultList, sizeof defaultList) ==
        0)
        return GetLastError();
    DWORD error = SetAccessList(GetCurrentThread(), list.Get());
    if (error != 0)
        return error;
    // The threads that were there before (the loader's own, say).
    const OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot)
        return GetLastError();
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more != 0 && error == 0;
         more = Thread32Next(snapshot.Get(), &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId() ||
            entry.th32ThreadID == GetCurrentThreadId())
            continue;
        const OwnedHandle thread(OpenThread(WRITE_DAC, FALSE, entry.th32ThreadID));
        if (!thread)
            continue; // it has ended since, or has the list already
        error = SetAccessList(thread.Get(), list.Get());
    }
    return error;
}

// DLLs come from the program's folder and the system's alone: not from the
// current folder or the folders on PATH, where a file of the same name as a
// system DLL that is loaded late would otherwise be taken; the static Qt
// loads its system DLLs (dwmapi, uxtheme, the Direct3D ones...) from the
// system folder by name. Where Windows has them (10 and later), no DLL from
// a network share or one that a low-integrity process could have written.
// Best effort: neither is needed for the access lists above, and an older
// Windows (or Wine) lacks the second.
void RestrictDllLoading() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    PROCESS_MITIGATION_IMAGE_LOAD_POLICY images{};
    images.NoRemoteImages = 1;
    images.NoLowMandatoryLabelImages = 1;
    images.PreferSystem32Images = 1;
    SetProcessMitigationPolicy(ProcessImageLoadPolicy, &images, sizeof images);
}

// The system's text for a Windows error code, on one line.
std::string ErrorText(DWORD error) {
    std::array<char, 512> text{};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, text.data(), static_cast<DWORD>(text.size()), nullptr);
    std::string line(text.data(), length);
    while (!line.empty() &&
           (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '.'))
        line.pop_back();
    return line.empty() ? "error " + std::to_string(error) : line;
}

} // namespace

DWORD HardenProcessThrough(HANDLE process) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&EndAtOnce);
    RestrictDllLoading();
    // Every step is taken, whether the ones before it took effect or not
    // (the list's elements are evaluated in order); the first failure is
    // the one told. The token's list comes before the default list that it
    // guards.
    DWORD first = 0;
    for (const DWORD error : {KeepHeapOutOfReports(), RestrictProcessAccess(process),
                              RestrictTokenAccess(), RestrictThreadAccess()}) {
        if (first == 0)
            first = error;
    }
    return first;
}

bool HardenProcess() {
    return HardenProcessThrough(GetCurrentProcess()) == 0;
}

// oleaut32's, looked up rather than linked, so that vaskerel-cli does not
// load oleaut32 for nothing. oleaut32 stays loaded: the setting is its own.
void HardenWindowProgram() {
    const HMODULE oleaut32 = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (oleaut32 == nullptr)
        return;
    // A function without arguments or result, as void (*)(void) matches all.
    if (const auto setOaNoCache =
            reinterpret_cast<void (*)()>(GetProcAddress(oleaut32, "SetOaNoCache")))
        setOaNoCache();
}

std::string HardeningFailure() {
    const DWORD error = HardenProcessThrough(GetCurrentProcess());
    return error == 0 ? std::string() : ErrorText(error);
}

} // namespace vaskerel
