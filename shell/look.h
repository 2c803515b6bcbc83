// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QStyle;
class QWidget;

namespace vaskerel {

// The suite's own look: one style, the palettes and the default font of the
// windows' designs, all built once and shared, so that neither the desktop's
// theme, palette and font nor the number of windows opened so far change
// how a window looks or what it costs.

// The style every window, control and message box is drawn with: Fusion,
// whatever the desktop's theme names. Owned by the suite; never deleted.
QStyle* SuiteStyle();

// The palette a window with this background colour starts from: every role
// of every colour group is set, so nothing comes from the desktop.
const QPalette& WindowPalette(const QColor& background);

// The palette of the message boxes and menus: the same colours over the
// platform's usual light grey.
const QPalette& DialogPalette();

// Only the role(s) that a kind of control changes; the rest comes from its
// window's palette.
const QPalette& LabelPalette();       // white text
const QPalette& OptionPalette();      // white text on red
const QPalette& WhiteButtonPalette(); // a white button face

// The windows' default interface font: "MS Sans Serif" 8.25 pt (or its
// stand-in), with every property fixed.
const QFont& DefaultFont();

// Gives a top-level widget (window, message box, menu) the suite's style,
// this palette and the default font, and every control in it the style.
void ApplyLook(QWidget* topLevel, const QPalette& palette);

// Gives every control inside a top-level widget the suite's style (a
// control does not take its window's style by itself).
void StyleControls(QWidget* topLevel);

} // namespace vaskerel
