// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>
#include <QString>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vaskerel {

// Builders for the controls of a window's design. Each control gets its
// designed name as objectName and its place in client pixels (see twips.h).

// A command button; the character after "&" in its caption is its access
// key. No button is the window's default (Enter) button.
QPushButton* MakeButton(QWidget* window, const char* name, const QString& caption, QRect place);

// A single-line text box without a length limit.
QLineEdit* MakeTextBox(QWidget* window, const char* name, QRect place);

// A label: white text on a transparent background, wrapping within its
// width, taking no focus.
QLabel* MakeLabel(QWidget* window, const char* name, const QString& caption, QRect place);

// Sets the Tab order to the order of the list.
void SetTabOrder(std::initializer_list<QWidget*> controls);

} // namespace vaskerel
