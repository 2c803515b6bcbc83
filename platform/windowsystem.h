// SPDX-License-Identifier: MIT

#pragma once

namespace vaskerel {

// Chooses where the windows are shown, before the toolkit starts. On Linux,
// X11 or Wayland from the session's display variables (see ChoosePlatform);
// on Windows there is one window system, which Qt uses by itself. Returns
// false, having printed one line, when there is no display at all.
bool ChooseWindowSystem();

} // namespace vaskerel
