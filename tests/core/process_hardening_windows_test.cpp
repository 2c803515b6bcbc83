// SPDX-License-Identifier: MIT

#include "platform/processhardening.h"

#include <gtest/gtest.h>
#include <vector>
// clang-format off
#include <windows.h>
#include <aclapi.h>
// clang-format on

namespace vaskerel {
namespace {

constexpr DWORD kOutsideAccess =
    SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE;

// Opens this process by its id, as another process of the same user would,
// with `access`; returns the error, 0 if it opened.
DWORD OpenSelf(DWORD access) {
    const HANDLE process = OpenProcess(access, FALSE, GetCurrentProcessId());
    if (process == nullptr)
        return GetLastError();
    CloseHandle(process);
    return 0;
}

// The access each ACE of the process's access list grants, in order; an
// ACE that denies or audits counts as ~0.
std::vector<DWORD> GrantedAccess() {
    ACL* dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(GetCurrentProcess(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                        nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    std::vector<DWORD> granted;
    for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (GetAce(dacl, i, &ace) == 0)
            break;
        const auto* header = static_cast<ACE_HEADER*>(ace);
        granted.push_back(header->AceType == ACCESS_ALLOWED_ACE_TYPE
                              ? static_cast<ACCESS_ALLOWED_ACE*>(ace)->Mask
                              : ~DWORD{0});
    }
    LocalFree(descriptor);
    return granted;
}

bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The test process hardens itself: nothing in it needs more afterwards.
TEST(ProcessHardening, NoDumpAndNoReadingFromOutside) {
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

} // namespace
} // namespace vaskerel
