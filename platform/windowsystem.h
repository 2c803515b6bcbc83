// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// Chooses where the windows are shown, before the toolkit starts. On Linux,
// X11 or Wayland from the session's display variables (see ChoosePlatform);
// on Windows there is one window system, drawn with Qt's FreeType font
// engine. A platform the user names in QT_QPA_PLATFORM wins on both. Returns
// false, having printed one line, when there is no display at all.
bool ChooseWindowSystem();

} // namespace vaskerel
