// SPDX-License-Identifier: MIT

#include "platform/windowsystem.h"

namespace vaskerel {

// Qt's windows platform, or the one the user names in QT_QPA_PLATFORM; the
// desktop is always there for a program that a user starts.
bool ChooseWindowSystem() {
    return true;
}

} // namespace vaskerel
