// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

namespace vaskerel {

// Paints the banded backdrop over the whole client area of a window. Called
// from the window's paint event, so it repaints from scratch every time.
void PaintBackdrop(QWidget& window);

} // namespace vaskerel
