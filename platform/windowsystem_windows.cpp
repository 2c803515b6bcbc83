// SPDX-License-Identifier: MIT

#include "platform/windowsystem.h"

#include <cstdlib>

namespace vaskerel {

// Qt's windows platform with Qt's FreeType font engine, or the platform the
// user names in QT_QPA_PLATFORM; the desktop is always there for a program
// that a user starts.
//
// Qt's default engine there, GDI's, cuts each glyph's picture to the box
// that GetGlyphOutline reports for the glyph. Wine's GDI draws some glyphs
// a pixel left of that box: of the windows' 11-pixel text (8.25 points at
// 100%), "I" and "!" fell wholly outside it and were not drawn at all. The
// FreeType engine takes a glyph's box and picture from one rendering, and
// is the engine that draws the windows on Linux.
bool ChooseWindowSystem(const char* /*program*/) {
    const char* named = std::getenv("QT_QPA_PLATFORM");
    if (named == nullptr || *named == '\0')
        _putenv_s("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    return true;
}

} // namespace vaskerel
