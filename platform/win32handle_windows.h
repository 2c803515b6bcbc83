// SPDX-License-Identifier: MIT

#pragma once

#include <windows.h>

namespace vaskerel {

// Owns one Win32 handle or SID, and gives it back with `Release`
// (CloseHandle, FreeSid) when it goes. It holds nothing while it is null or
// INVALID_HANDLE_VALUE, the two ways in which Win32 says that there is none.
template <typename T, auto Release> class Win32Owned final {
public:
    Win32Owned() = default;
    explicit Win32Owned(T value) : m_value(value) {}
    ~Win32Owned() {
        if (*this)
            Release(m_value);
    }
    Win32Owned(const Win32Owned&) = delete;
    Win32Owned& operator=(const Win32Owned&) = delete;

    explicit operator bool() const { return m_value != nullptr && m_value != INVALID_HANDLE_VALUE; }
    T Get() const { return m_value; }
    // Where a function that hands one out writes it; holds nothing before.
    T* Receive() { return &m_value; }

private:
    T m_value = nullptr;
};

using OwnedHandle = Win32Owned<HANDLE, &CloseHandle>;
using OwnedSid = Win32Owned<PSID, &FreeSid>;

} // namespace vaskerel
