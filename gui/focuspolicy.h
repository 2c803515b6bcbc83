// SPDX-License-Identifier: MIT

#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

namespace vaskerel {

// The first enabled control of the window's tab order that lies inside its
// client area, or nullptr.
QWidget* FirstFocusableControl(const QWidget* window);

// Where the focus goes when an action disables the control that has it. The
// toolkit moves the focus on to the next control in the tab order; that may
// be a box whose whole text a screen reader then reads, or a button that
// leaves the window. During an action the focus waits instead, and goes back
// to the control when the action has enabled it again; otherwise, and when
// the control stays disabled, it goes where the window says: where the
// user's next step starts.
class FocusPolicy final {
public:
    // afterDisabling: where the focus goes from a disabled control.
    explicit FocusPolicy(std::function<QWidget*(QWidget* disabled)> afterDisabling)
        : m_afterDisabling(std::move(afterDisabling)) {}
    Q_DISABLE_COPY_MOVE(FocusPolicy)

    // The focused control has just been disabled; duringAction: one of the
    // window's handlers is running. Whether the focus moved (the answer of
    // the window's focusNextPrevChild): false clears it.
    [[nodiscard]] bool ControlDisabled(QWidget* focused, bool duringAction);
    // The outermost handler has returned: the focus back where the user
    // was, if the action had taken it away.
    void ActionEnded();

private:
    std::function<QWidget*(QWidget*)> m_afterDisabling;
    // The control that an action disabled while it had the focus.
    QPointer<QWidget> m_left;
};

} // namespace vaskerel
