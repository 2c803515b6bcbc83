// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

namespace vaskerel {

// Held while the application object is built: if the toolkit cannot reach the
// display it would abort with a core dump and several lines; instead the
// program prints one line naming the reason and exits with status 1. Messages
// of a start that succeeds are passed on unchanged by Release().
class DisplayGuard final {
public:
    DisplayGuard();
    ~DisplayGuard();
    Q_DISABLE_COPY_MOVE(DisplayGuard)

    // The display is open: restores the previous message handler.
    void Release();

private:
    bool m_released = false;
};

} // namespace vaskerel
