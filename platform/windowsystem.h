// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace vaskerel {

// Chooses where the windows are shown, before the toolkit starts. On Linux,
// X11 or Wayland from the session's display variables (see ChoosePlatform);
// on Windows there is one window system, drawn with Qt's default font engine
// there, or with its FreeType engine under Wine (see ChooseWindowsPlatform).
// A platform the user names in QT_QPA_PLATFORM wins on both. Returns false,
// having printed one line that starts with the program's name, when there
// is no display at all.
[[nodiscard]] bool ChooseWindowSystem(const char* program);

// The display variables that decide where the windows can appear on Linux.
// Null or empty values count as unset.
struct DisplayEnvironment {
    const char* qtPlatform = nullptr;     // QT_QPA_PLATFORM
    const char* display = nullptr;        // DISPLAY
    const char* waylandDisplay = nullptr; // WAYLAND_DISPLAY
};

// The window-system platform to run on, chosen before the toolkit starts:
// the user's own QT_QPA_PLATFORM always wins (platform stays empty); on a
// Wayland session with X compatibility, X11, where a window may place itself
// and centring holds; on Wayland alone, Wayland; on X11, X11.
struct PlatformChoice {
    bool hasDisplay = true;
    std::string platform; // what to set QT_QPA_PLATFORM to; empty: leave it
};

PlatformChoice ChoosePlatform(const DisplayEnvironment& environment);

// The platform to name on Windows, before the toolkit starts: nothing when
// the user names one in QT_QPA_PLATFORM (null or empty counts as unset), nor
// on Windows itself, where Qt's default engine draws text with the system's
// own settings (ClearType), as other programs there do; under Wine, Qt's
// windows platform with the FreeType font engine, since Wine's GDI draws
// some glyphs outside the boxes it reports for them, and the default engine
// cuts them off there. Empty: leave QT_QPA_PLATFORM as it is.
std::string ChooseWindowsPlatform(const char* qtPlatform, bool underWine);

// The one line printed when there is nowhere to show the windows.
std::string NoDisplayLine(const char* program);

} // namespace vaskerel
