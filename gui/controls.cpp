// SPDX-License-Identifier: MIT

#include "gui/controls.h"

#include "gui/clipboard.h"
#include "gui/edithistory.h"
#include "gui/look.h"

#include <QButtonGroup>
#include <QKeyEvent>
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

// Builds a window's widgets from the rows of its table. The type of the pointer passed picks the
// MakeControl overload, which creates the widget as a child of the window, applies the settings of
// its kind and ends in Place for what the row gives. LinkControls must run after the whole table
// is built, because it finds buddies by name among the finished controls; it then hands the sorted
// tab list to SetTabOrder. MoveWithArrowKeys stands apart from the table and hangs one ArrowKeys
// filter on the buttons of a group.
QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// What every kind shares: name, place, and what the row sets of font,
// palette, focus and accessible texts. Runs after the kind's own settings,
// so that a row's palette or font overrides the kind's.
void Place(QWidget* control, const ControlDesign& design) {
    control->setObjectName(Text(design.name));
    control->setGeometry(design.place);
    // A null entry is skipped, so the control keeps what its builder or the toolkit gave it.
    if (design.font != nullptr)
        control->setFont(design.font());
    if (design.palette != nullptr)
        control->setPalette(design.palette());
    // True grants nothing: it leaves the focus policy of the kind, so a label stays unfocusable
    // although its row says true by default.
    if (!design.takesFocus)
        control->setFocusPolicy(Qt::NoFocus);
    if (design.accessibleName != nullptr)
        control->setAccessibleName(Text(design.accessibleName));
    if (design.accessibleDescription != nullptr)
        control->setAccessibleDescription(Text(design.accessibleDescription));
}

// A command button that Enter presses too. The toolkit's buttons take Enter
// only as a dialog's default button, which no button here is.
class CommandButton final : public QPushButton {
public:
    using QPushButton::QPushButton;
    Q_DISABLE_COPY_MOVE(CommandButton)

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // The keypad's Enter arrives with KeypadModifier set, so that bit is ignored. Enter with
        // Ctrl, Shift or Alt, and keys such as Space, go to the toolkit's own handling.
        if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QPushButton::keyPressEvent(event);
            return;
        }
        // Repeats of a held key are accepted as well, though they click nothing; otherwise they
        // would travel on to the parent widget.
        event->accept();
        if (!event->isAutoRepeat())
            click();
    }
};

// The arrow keys of an option group (see MoveWithArrowKeys).
class ArrowKeys final : public QObject {
public:
    // The group is the parent, so the filter is deleted with it and m_group does not dangle.
    explicit ArrowKeys(QButtonGroup* group) : QObject(group), m_group(group) {}
    Q_DISABLE_COPY_MOVE(ArrowKeys)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* from = qobject_cast<QAbstractButton*>(watched);
        // Arrows with a modifier other than the keypad bit are left to the button.
        if (from == nullptr || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const int step = Step(key->key(), from->layoutDirection());
        if (step == 0)
            return false;
        const QList<QAbstractButton*> buttons = m_group->buttons();
        const auto count = buttons.size();
        const auto at = buttons.indexOf(from);
        // Starts one step away and stops before coming round to the button itself, so with no
        // other usable option the focus stays put.
        for (qsizetype i = 1; at >= 0 && i < count; ++i) {
            // The remainder of a negative number is negative in C++, hence the second addition.
            // With three buttons, Up from index 0 gives (-1 % 3 + 3) % 3 = 2, and Down from index
            // 2 gives 3 % 3 = 0.
            QAbstractButton* to = buttons.at(((at + step * i) % count + count) % count);
            if (to->isEnabled() && to->isVisibleTo(from->window())) {
                // Selected first, so that the focus arrives on a selected option.
                to->click();
                to->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
        // Swallowed even if nothing moved, so that the button's own arrow key handling does not
        // run as well.
        return true;
    }

private:
    // Returns the direction to walk through the group, or 0 for a key that is no arrow. In a
    // right-to-left layout forward is -1, so Left returns 1 and Right -1; Up and Down do not
    // depend on the layout.
    static int Step(int key, Qt::LayoutDirection direction) {
        const int forward = direction == Qt::RightToLeft ? -1 : 1;
        switch (key) {
        case Qt::Key_Up:
            return -1;
        case Qt::Key_Down:
            return 1;
        case Qt::Key_Left:
            return -forward;
        case Qt::Key_Right:
            return forward;
        default:
            return 0;
        }
    }

    QButtonGroup* m_group;
};

} // namespace

void MakeControl(QWidget* window, const ControlDesign& design, QPushButton*& control) {
    control = new CommandButton(Text(design.caption), window);
    control->setAutoDefault(false);
    Place(control, design);
}

void MakeControl(QWidget* window, const ControlDesign& design, QLineEdit*& control) {
    control = design.secretCopies ? new SecretLineEdit(window) : new QLineEdit(window);
    // QLineEdit would otherwise cut a long pasted text at 32767 characters.
    control->setMaxLength(design.maxLength > 0 ? design.maxLength
                                               : std::numeric_limits<int>::max());
    // ControlTable connects handlers after building, so setting this initial text does not run the
    // row's handler.
    control->setText(Text(design.caption));
    control->setReadOnly(design.readOnly);
    if (design.secretCopies && !design.readOnly)
        ForgetEditsWhenEmptied(control);
    Place(control, design);
}

void MakeControl(QWidget* window, const ControlDesign& design, QLabel*& control) {
    control = new QLabel(Text(design.caption), window);
    // A caption that looks like markup is shown as written instead of being rendered as HTML.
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
    // With the automatic fill below, the option paints its own background in the palette's Window
    // colour instead of letting the backdrop through.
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
    // A row that gives no range leaves both ends at 0, which Qt shows as a busy indicator.
    control->setRange(design.minimum, design.maximum);
    control->setValue(design.minimum);
    control->setTextVisible(false);
    Place(control, design);
}

void MakeControl(QWidget* window, const ControlDesign& design, QTextEdit*& control) {
    control = new SecretTextEdit(window);
    control->setAcceptRichText(false);
    control->setReadOnly(true);
    // Must follow setReadOnly, which replaces the interaction flags and would drop selecting by
    // keyboard.
    control->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    control->setTabChangesFocus(true);
    Place(control, design);
    // The document lays the text out in its own default font.
    if (design.font != nullptr)
        control->document()->setDefaultFont(design.font());
}

// The pairs point into the table's rows, so the rows must outlive this call. Labels never enter
// the tab list, whatever takesFocus says.
void LinkControls(const std::vector<std::pair<const ControlDesign*, QWidget*>>& built) {
    std::vector<std::pair<int, QWidget*>> tabbed;
    for (const auto& [design, control] : built) {
        if (auto* label = qobject_cast<QLabel*>(control)) {
            if (design->buddy == nullptr)
                continue;
            // A structured binding cannot be captured in C++17: the name is
            // copied out first.
            const char* buddyName = design->buddy;
            const auto buddy =
                std::find_if(built.begin(), built.end(), [buddyName](const auto& other) {
                    // Compares the characters, not the pointers. If two rows shared a name, the
                    // first would be taken.
                    return qstrcmp(other.first->name, buddyName) == 0;
                });
            // A misspelt buddy is a mistake in the table, so the program ends here instead of
            // running with an unlinked label.
            if (buddy == built.end())
                qFatal("LinkControls: a label's buddy is not in its window's table");
            label->setBuddy(buddy->second);
        } else if (design->takesFocus) {
            tabbed.emplace_back(design->tab, control);
        }
    }
    // Stable, so controls with equal tab positions keep the table's order: positions 2, 0, 2
    // become the second row, then the first, then the third.
    std::stable_sort(tabbed.begin(), tabbed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> order;
    for (const auto& entry : tabbed)
        order.push_back(entry.second);
    SetTabOrder(order);
}

// Chains neighbours from front to back: A, B, C becomes A to B, then B to C. An empty list or a
// single control changes nothing.
void SetTabOrder(const std::vector<QWidget*>& controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

// Call it once the group is filled, since a button added later does not get the filter.
void MoveWithArrowKeys(QButtonGroup* group) {
    auto* keys = new ArrowKeys(group);
    for (QAbstractButton* button : group->buttons())
        button->installEventFilter(keys);
}

} // namespace vaskerel
