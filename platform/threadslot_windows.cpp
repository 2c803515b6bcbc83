// SPDX-License-Identifier: MIT

#include "platform/threadslot.h"

#include <cstdlib>
#include <windows.h>

namespace vaskerel {

// Fiber-local storage: Windows calls the slot's callback with each thread's
// value as the thread ends.
ThreadSlot::ThreadSlot(void (*release)(void*)) {
    const DWORD index = FlsAlloc(reinterpret_cast<PFLS_CALLBACK_FUNCTION>(release));
    if (index == FLS_OUT_OF_INDEXES)
        std::abort(); // only when the process has used up its slots
    m_key = index;
}

void* ThreadSlot::Get() const {
    return FlsGetValue(static_cast<DWORD>(m_key));
}

void ThreadSlot::Set(void* value) {
    if (FlsSetValue(static_cast<DWORD>(m_key), value) == 0)
        std::abort();
}

} // namespace vaskerel
