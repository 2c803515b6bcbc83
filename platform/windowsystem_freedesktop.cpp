// SPDX-License-Identifier: MIT

#include "platform/windowsystem.h"

#include <cstdio>
#include <cstdlib>

namespace vaskerel {

// Passes the session's display variables to ChoosePlatform and puts its answer into the process's
// own environment, where Qt reads it at startup.
bool ChooseWindowSystem(const char* program) {
    DisplayEnvironment environment;
    environment.qtPlatform = std::getenv("QT_QPA_PLATFORM");
    environment.display = std::getenv("DISPLAY");
    environment.waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const PlatformChoice choice = ChoosePlatform(environment);
    if (!choice.hasDisplay) {
        std::fputs(NoDisplayLine(program).c_str(), stderr);
        return false;
    }
    // The final 1 makes setenv overwrite: a QT_QPA_PLATFORM that is set but empty counts as unset,
    // and with 0 it would stay empty.
    if (!choice.platform.empty())
        setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
    return true;
}

} // namespace vaskerel
