// SPDX-License-Identifier: MIT

#include "platform/processhardening.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>
// clang-format off
#include <windows.h>
#include <aclapi.h>
// clang-format on

namespace vaskerel {

namespace {

// What anyone may still do with the process from outside: wait for it, ask
// its name and exit code, and end it. Reading or writing its memory,
// debugging it, starting a thread in it, duplicating its handles and
// changing who may do what with it are not among these.
constexpr DWORD kOutsideAccess =
    SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE;

// A crash ends the process on the spot: no Windows Error Reporting, so no
// crash dump of its memory and no dialog.
LONG WINAPI EndAtOnce(EXCEPTION_POINTERS* exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH; // never reached
}

// Replaces the process's access list with one that grants the user, the
// system and the owner's implicit rights (OWNER RIGHTS, which would
// otherwise let the owner rewrite the list) kOutsideAccess alone. Other
// processes of the same user then cannot open it to read its memory, write
// a dump of it or attach a debugger; the process itself keeps full access
// through its own pseudo handle. Returns a Windows error code, 0 on success.
DWORD RestrictProcessAccess() {
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) == 0)
        return GetLastError();
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    const bool haveUser =
        size != 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size) != 0;
    const DWORD userError = haveUser ? 0 : GetLastError();
    CloseHandle(token);
    if (!haveUser)
        return userError;
    PSID userSid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;

    SID_IDENTIFIER_AUTHORITY creator = SECURITY_CREATOR_SID_AUTHORITY;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID ownerRights = nullptr;
    PSID system = nullptr;
    if (AllocateAndInitializeSid(&creator, 1, SECURITY_CREATOR_OWNER_RIGHTS_RID, 0, 0, 0, 0, 0, 0,
                                 0, &ownerRights) == 0)
        return GetLastError();
    if (AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system) ==
        0) {
        const DWORD error = GetLastError();
        FreeSid(ownerRights);
        return error;
    }
    const std::array<PSID, 3> sids = {userSid, ownerRights, system};
    DWORD aclSize = sizeof(ACL);
    for (const PSID sid : sids)
        aclSize += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(sid);
    std::vector<unsigned char> aclBytes(aclSize);
    ACL* acl = reinterpret_cast<ACL*>(aclBytes.data());
    DWORD error = 0;
    if (InitializeAcl(acl, aclSize, ACL_REVISION) == 0)
        error = GetLastError();
    for (const PSID sid : sids) {
        if (error == 0 && AddAccessAllowedAce(acl, ACL_REVISION, kOutsideAccess, sid) == 0)
            error = GetLastError();
    }
    if (error == 0)
        error = SetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, acl, nullptr);
    FreeSid(system);
    FreeSid(ownerRights);
    return error;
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

DWORD Harden() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&EndAtOnce);
    return RestrictProcessAccess();
}

} // namespace

bool HardenProcess() {
    return Harden() == 0;
}

void HardenProcessOrWarn(const char* programName) {
    const DWORD error = Harden();
    if (error == 0)
        return;
    std::fprintf(stderr,
                 "%s: warning: cannot forbid core dumps and debugger access, so a password "
                 "could end up in a core file or another process: %s\n",
                 programName, ErrorText(error).c_str());
}

} // namespace vaskerel
