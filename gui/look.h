// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace vaskerel {

// The suite's own look: one style, the palettes and the default font of the
// windows' designs, all built once and shared, so that neither the desktop's
// theme, palette and font nor the number of windows opened so far change
// how a window looks or what it costs.

// Makes the suite's style the application's, so that every window, control,
// message box and menu is drawn with it: Fusion, whatever the desktop's
// theme names. Called once by every program that shows the windows, after
// the QApplication is made and before the first window; the application
// owns the style.
void UseSuiteStyle();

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

// Gives a top-level widget (window, message box, menu) this palette and the
// default font.
void ApplyLook(QWidget* topLevel, const QPalette& palette);

} // namespace vaskerel
