// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

namespace vaskerel {

// One pointer for each thread, handed to `release` when its thread ends
// (while the thread's value is not null). The system's own thread-exit hook
// does this, not a thread_local object's destructor: MinGW frees a thread's
// thread_local storage before it runs those destructors, so one that wiped
// its own object would write into freed memory. A slot lives as long as the
// process; make it a function's static.
class ThreadSlot final {
public:
    explicit ThreadSlot(void (*release)(void*));
    ThreadSlot(const ThreadSlot&) = delete;
    ThreadSlot& operator=(const ThreadSlot&) = delete;

    void* Get() const;
    void Set(void* value);

private:
    std::uintptr_t m_key;
};

} // namespace vaskerel
