// SPDX-License-Identifier: MIT

// The choice of window system from the display variables and, on Windows,
// from whether Wine runs the program: plain arithmetic on strings, the same
// on every system, which windowsystem_freedesktop.cpp and
// windowsystem_windows.cpp apply and every build tests.

#include "platform/windowsystem.h"

namespace vaskerel {

namespace {

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

} // namespace

PlatformChoice ChoosePlatform(const DisplayEnvironment& environment) {
    if (IsSet(environment.qtPlatform))
        return PlatformChoice{true, {}};
    const bool x11 = IsSet(environment.display);
    const bool wayland = IsSet(environment.waylandDisplay);
    if (x11)
        return PlatformChoice{true, "xcb"};
    if (wayland)
        return PlatformChoice{true, "wayland"};
    return PlatformChoice{false, {}};
}

std::string ChooseWindowsPlatform(const char* qtPlatform, bool underWine) {
    if (IsSet(qtPlatform) || !underWine)
        return {};
    return "windows:fontengine=freetype";
}

std::string NoDisplayLine(const char* program) {
    std::string line = program;
    line += ": no display to show its windows on (DISPLAY and WAYLAND_DISPLAY are unset)\n";
    return line;
}

} // namespace vaskerel
