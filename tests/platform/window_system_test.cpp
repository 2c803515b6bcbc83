// SPDX-License-Identifier: MIT
// The window system chosen from the display variables, and on Windows from
// whether Wine runs the program, before the toolkit starts.

#include "platform/windowsystem.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace vaskerel {
namespace {

struct PlatformCase {
    const char* qtPlatform;
    const char* display;
    const char* waylandDisplay;
    bool hasDisplay;
    std::string platform;
};

// Names each case in the test list by its environment.
void PrintTo(const PlatformCase& c, std::ostream* out) {
    const auto shown = [](const char* value) {
        return value ? "'" + std::string(value) + "'" : std::string("unset");
    };
    *out << "QT_QPA_PLATFORM=" << shown(c.qtPlatform) << " DISPLAY=" << shown(c.display)
         << " WAYLAND_DISPLAY=" << shown(c.waylandDisplay);
}

class ChoosePlatformTest : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(ChoosePlatformTest, ChoosesFromTheEnvironment) {
    const PlatformCase& c = GetParam();
    const PlatformChoice choice = ChoosePlatform({c.qtPlatform, c.display, c.waylandDisplay});
    EXPECT_EQ(choice.hasDisplay, c.hasDisplay);
    EXPECT_EQ(choice.platform, c.platform);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChoosePlatformTest,
                         ::testing::Values(
                             // The user's choice always wins, even with no display (offscreen).
                             PlatformCase{"offscreen", nullptr, nullptr, true, ""},
                             PlatformCase{"wayland", ":0", "wayland-0", true, ""},
                             PlatformCase{"xcb", nullptr, "wayland-0", true, ""},
                             // Wayland with XWayland: X11, so that centring holds.
                             PlatformCase{nullptr, ":0", "wayland-0", true, "xcb"},
                             PlatformCase{nullptr, nullptr, "wayland-0", true, "wayland"},
                             PlatformCase{nullptr, ":0", nullptr, true, "xcb"},
                             PlatformCase{"", ":0", "", true, "xcb"},
                             // Empty values are unset.
                             PlatformCase{"", "", "", false, ""},
                             PlatformCase{nullptr, nullptr, nullptr, false, ""}));

struct WindowsCase {
    const char* qtPlatform;
    bool underWine;
    std::string platform;
};

void PrintTo(const WindowsCase& c, std::ostream* out) {
    *out << "QT_QPA_PLATFORM=" << (c.qtPlatform ? "'" + std::string(c.qtPlatform) + "'" : "unset")
         << (c.underWine ? " under Wine" : " on Windows");
}

class ChooseWindowsPlatformTest : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(ChooseWindowsPlatformTest, FreeTypeUnderWineAlone) {
    const WindowsCase& c = GetParam();
    EXPECT_EQ(ChooseWindowsPlatform(c.qtPlatform, c.underWine), c.platform);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseWindowsPlatformTest,
    ::testing::Values(
        // On Windows itself Qt's default platform and engine: nothing is named.
        WindowsCase{nullptr, false, ""}, WindowsCase{"", false, ""},
        // Under Wine the FreeType engine, whose glyphs stay whole there.
        WindowsCase{nullptr, true, "windows:fontengine=freetype"},
        WindowsCase{"", true, "windows:fontengine=freetype"},
        // The user's own choice wins under both.
        WindowsCase{"windows", true, ""}, WindowsCase{"offscreen", false, ""},
        WindowsCase{"windows:fontengine=freetype", false, ""}));

} // namespace
} // namespace vaskerel
