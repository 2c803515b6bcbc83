// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QPalette>
#include <QRect>
#include <initializer_list>
#include <utility>
#include <variant>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTextEdit;
class QWidget;

namespace vaskerel {

// A window's controls are described by a table, one row per control in the
// order they are made, and built and connected from it by
// ControlTable (controltable.h). A row holds what the design gives for the
// control; the builders below make one kind of control each from it.

// What a row of the table gives, apart from the window's member and handler.
struct ControlDesign {
    const char* name = "";                  // objectName, the design's name
    const char* caption = "";               // caption, or a text box's initial text
    QRect place;                            // in client pixels (TwipsRect, see twips.h)
    int tab = 0;                            // the design's tab position; labels take no focus
    QFont (*font)() = nullptr;              // unset: the window's font
    const QPalette& (*palette)() = nullptr; // unset: the kind's own palette
    const char* accessibleName = nullptr;   // unset: from the caption or buddy
    const char* accessibleDescription = nullptr;
    const char* buddy = nullptr; // a label: the control it names
    int maxLength = 0;           // a text box: most characters; 0 for no limit
    int minimum = 0;             // a slider or progress bar: its range
    int maximum = 0;
    bool readOnly = false;     // a text box the program assigns and the user cannot edit
    bool secretCopies = false; // a text box whose copies are secret: a SecretLineEdit (clipboard.h)
    bool takesFocus = true;    // false: out of the tab order and never focused
};

// A row of a window's table: the member that keeps the control (its type
// gives the kind of control), the design, and the handler the control runs:
// a button's click, a text box's or report box's change, a slider's change.
template <typename Window> struct ControlRow {
    using Member = std::variant<QPushButton * Window::*, QLineEdit * Window::*, QLabel * Window::*,
                                QRadioButton * Window::*, QSlider * Window::*,
                                QProgressBar * Window::*, QTextEdit * Window::*>;
    using Handler = void (Window::*)();

    ControlRow(Member control, const char* name, const char* caption, QRect place, int tab)
        : member(control) {
        design.name = name;
        design.caption = caption;
        design.place = place;
        design.tab = tab;
    }

    ControlRow& On(Handler runs) {
        handler = runs;
        return *this;
    }
    ControlRow& Font(QFont (*font)()) {
        design.font = font;
        return *this;
    }
    ControlRow& Palette(const QPalette& (*palette)()) {
        design.palette = palette;
        return *this;
    }
    ControlRow& AccessibleName(const char* text) {
        design.accessibleName = text;
        return *this;
    }
    ControlRow& AccessibleDescription(const char* text) {
        design.accessibleDescription = text;
        return *this;
    }
    ControlRow& Buddy(const char* name) {
        design.buddy = name;
        return *this;
    }
    ControlRow& MaxLength(int characters) {
        design.maxLength = characters;
        return *this;
    }
    ControlRow& Range(int minimum, int maximum) {
        design.minimum = minimum;
        design.maximum = maximum;
        return *this;
    }
    ControlRow& ReadOnly() {
        design.readOnly = true;
        return *this;
    }
    ControlRow& SecretCopies() {
        design.secretCopies = true;
        return *this;
    }
    ControlRow& NoFocus() {
        design.takesFocus = false;
        return *this;
    }

    Member member;
    ControlDesign design;
    Handler handler = nullptr;
};

// The builders, one per kind of control. Each makes the control as a child of
// the window, gives it the row's name as objectName, its place, font,
// palette and accessible texts, and stores it in `control`.

// A command button; the character after "&" in its caption is its access
// key. No button is the window's default (Enter) button, but Enter and the
// keypad's Enter press the focused button as Space does; a held key presses
// it once.
void MakeControl(QWidget* window, const ControlDesign& design, QPushButton*& control);

// A single-line text box holding the caption as its text, without a length
// limit unless the row gives one.
void MakeControl(QWidget* window, const ControlDesign& design, QLineEdit*& control);

// A label: white text on a transparent background, wrapping within its
// width, taking no focus.
void MakeControl(QWidget* window, const ControlDesign& design, QLabel*& control);

// An option button: white text on red.
void MakeControl(QWidget* window, const ControlDesign& design, QRadioButton*& control);

// A horizontal slider over the row's range, at its minimum, moving by 1 and
// by 5, with a tick mark below at every value.
void MakeControl(QWidget* window, const ControlDesign& design, QSlider*& control);

// A progress bar over the row's range, at its minimum, without a text.
void MakeControl(QWidget* window, const ControlDesign& design, QProgressBar*& control);

// A report box: read-only plain text the user can select with the mouse and
// the keyboard and copy only as a secret; Tab leaves it. The row's font is
// also its document's.
void MakeControl(QWidget* window, const ControlDesign& design, QTextEdit*& control);

// Once every control of a table is built: gives each label its buddy and
// sets the Tab order to the tab positions of the controls that take focus.
void LinkControls(const std::vector<std::pair<const ControlDesign*, QWidget*>>& built);

// Sets the Tab order to the order of the list.
void SetTabOrder(const std::vector<QWidget*>& controls);

// The arrow keys move the focus through the group's buttons in the order they
// were added and select the button they reach, as option groups do on every
// desktop: Up and Left go back, Down and Right on (Left and Right swap in a
// right-to-left layout), wrapping at either end and skipping disabled buttons.
void MoveWithArrowKeys(QButtonGroup* group);

} // namespace vaskerel
