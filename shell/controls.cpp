// SPDX-License-Identifier: MIT

#include "shell/controls.h"

#include "shell/clipboard.h"
#include "shell/edithistory.h"
#include "shell/look.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <limits>

namespace vaskerel {

namespace {

// Turns the rows of a window's design table into Qt widgets that the window owns as their parent.
// The type of the pointer passed in picks the MakeControl overload, which applies its kind's
// defaults and leaves the shared settings to Place. LinkControls runs once the widgets exist,
// because a label may name a buddy from a later row; it then passes the focus order to
// SetTabOrder, which also accepts a plain list of widgets.
QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// What every kind shares: name, place, and what the row sets of font,
// palette, focus and accessible texts. Runs after the kind's own settings,
// so that a row's palette or font overrides the kind's.
void Place(QWidget* control, const ControlDesign& design) {
    control->setObjectName(Text(design.name));
    control->setGeometry(design.place);
    if (design.font != nullptr)
        control->setFont(design.font());
    if (design.palette != nullptr)
        control->setPalette(design.palette());
    // Focus is only ever taken away here: a row that takes focus keeps the policy its kind already
    // has.
    if (!design.takesFocus)
        control->setFocusPolicy(Qt::NoFocus);
    if (design.accessibleName != nullptr)
        control->setAccessibleName(Text(design.accessibleName));
    if (design.accessibleDescription != nullptr)
        control->setAccessibleDescription(Text(design.accessibleDescription));
}

} // namespace

void MakeControl(QWidget* window, const ControlDesign& design, QPushButton*& control) {
    control = new QPushButton(Text(design.caption), window);
    // In a dialog, an auto-default button would be pressed by Enter while it has the focus.
    control->setAutoDefault(false);
    Place(control, design);
}

void MakeControl(QWidget* window, const ControlDesign& design, QLineEdit*& control) {
    control = new QLineEdit(window);
    // QLineEdit would otherwise cut a long pasted text at 32767 characters.
    control->setMaxLength(design.maxLength > 0 ? design.maxLength
                                               : std::numeric_limits<int>::max());
    // Follows the length limit, so a caption longer than the row's maxLength is cut to it.
    control->setText(Text(design.caption));
    control->setReadOnly(design.readOnly);
    if (design.secretCopies)
        MarkCopiesSecret(control);
    if (design.secretCopies && !design.readOnly)
        ForgetEditsWhenEmptied(control);
    Place(control, design);
}

void MakeControl(QWidget* window, const ControlDesign& design, QLabel*& control) {
    control = new QLabel(Text(design.caption), window);
    control->setTextFormat(Qt::PlainText);
    control->setWordWrap(true);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    control->setFocusPolicy(Qt::NoFocus);
    control->setPalette(LabelPalette());
    control->setAutoFillBackground(false); // the backdrop shows through
    Place(control, design);
}

void MakeControl(QWidget* window, const ControlDesign& design, QRadioButton*& control) {
    control = new QRadioButton(Text(design.caption), window);
    control->setPalette(OptionPalette());
    // Unlike a label, an option fills its own background, with the Window colour of its palette.
    control->setBackgroundRole(QPalette::Window);
    control->setAutoFillBackground(true);
    Place(control, design);
}

void MakeControl(QWidget* window, const ControlDesign& design, QSlider*& control) {
    control = new QSlider(Qt::Horizontal, window);
    control->setRange(design.minimum, design.maximum);
    control->setValue(design.minimum);
    control->setSingleStep(1);
    control->setPageStep(5);
    control->setTickInterval(1);
    control->setTickPosition(QSlider::TicksBelow);
    Place(control, design);
}

void MakeControl(QWidget* window, const ControlDesign& design, QProgressBar*& control) {
    control = new QProgressBar(window);
    control->setRange(design.minimum, design.maximum);
    control->setValue(design.minimum);
    control->setTextVisible(false);
    Place(control, design);
}

void MakeControl(QWidget* window, const ControlDesign& design, QTextEdit*& control) {
    control = new SecretTextEdit(window);
    control->setAcceptRichText(false);
    control->setReadOnly(true);
    // Must follow setReadOnly, which resets these flags and would leave the text selectable by
    // mouse only.
    control->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab moves on to the next control instead of being kept by the box.
    control->setTabChangesFocus(true);
    Place(control, design);
    // The document lays the text out in its own default font.
    if (design.font != nullptr)
        control->document()->setDefaultFont(design.font());
}

void LinkControls(const std::vector<std::pair<const ControlDesign*, QWidget*>>& built) {
    std::vector<std::pair<int, QWidget*>> tabbed;
    for (const auto& [design, control] : built) {
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // Labels end here with or without a buddy, so none enters the tab order.
            if (design->buddy == nullptr)
                continue;
            const auto buddy = std::find_if(built.begin(), built.end(), [&](const auto& other) {
                // Compares the characters of the names, not their addresses, so the two strings
                // need not be the same literal.
                return qstrcmp(other.first->name, design->buddy) == 0;
            });
            if (buddy == built.end())
                qFatal("LinkControls: a label's buddy is not in its window's table");
            label->setBuddy(buddy->second);
        } else if (design->takesFocus) {
            tabbed.emplace_back(design->tab, control);
        }
    }
    // Stable, so rows with equal tab numbers keep their table order: A, B, C with tabs 2, 0, 2
    // become B, A, C.
    std::stable_sort(tabbed.begin(), tabbed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> order;
    for (const auto& entry : tabbed)
        order.push_back(entry.second);
    SetTabOrder(order);
}

// Links each control to the one before it, front to back: A, B, C gives the pairs A-B and B-C. An
// empty list or a single control links nothing.
void SetTabOrder(const std::vector<QWidget*>& controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace vaskerel
