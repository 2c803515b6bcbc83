// SPDX-License-Identifier: MIT

#include "platform/windowsystem.h"

#include <cstdlib>
#include <string>
#include <windows.h>

namespace vaskerel {

namespace {

// Wine's ntdll exports wine_get_version, which Windows' ntdll has not.
bool RunsUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace

// Qt's windows platform, with the font engine ChooseWindowsPlatform names
// (Qt's default, GDI's, on Windows; FreeType's under Wine), or the platform
// the user names in QT_QPA_PLATFORM; the desktop is always there for a
// program that a user starts.
//
// Qt's GDI engine cuts each glyph's picture to the box that GetGlyphOutline
// reports for the glyph. Wine's GDI draws some glyphs a pixel left of that
// box: of the windows' 11-pixel text (8.25 points at 100%), "I" and "!" fell
// wholly outside it and were not drawn at all. The FreeType engine takes a
// glyph's box and picture from one rendering, and is the engine that draws
// the windows on Linux. Windows' own GDI keeps its glyphs in their boxes.
bool ChooseWindowSystem(const char* /*program*/) {
    const std::string platform =
        ChooseWindowsPlatform(std::getenv("QT_QPA_PLATFORM"), RunsUnderWine());
    if (!platform.empty())
        _putenv_s("QT_QPA_PLATFORM", platform.c_str());
    return true;
}

} // namespace vaskerel
