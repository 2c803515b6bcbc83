// SPDX-License-Identifier: MIT

#include "platform/threadslot.h"

#include <cstdlib>
#include <pthread.h>

namespace vaskerel {

// pthread's keys: the thread library calls the key's destructor as a
// thread ends.
ThreadSlot::ThreadSlot(void (*release)(void*)) {
    pthread_key_t key;
    if (pthread_key_create(&key, release) != 0)
        std::abort(); // only when the process has used up its keys
    m_key = key;
}

void* ThreadSlot::Get() const {
    return pthread_getspecific(static_cast<pthread_key_t>(m_key));
}

void ThreadSlot::Set(void* value) {
    if (pthread_setspecific(static_cast<pthread_key_t>(m_key), value) != 0)
        std::abort();
}

} // namespace vaskerel
