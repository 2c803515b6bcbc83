// SPDX-License-Identifier: MIT

#include "platform/random.h"

#include <pthread.h>

namespace vaskerel {

void ForgetInForkedChild(void (*forget)()) {
    pthread_atfork(nullptr, nullptr, forget);
}

} // namespace vaskerel
