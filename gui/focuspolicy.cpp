// SPDX-License-Identifier: MIT

#include "gui/focuspolicy.h"

namespace vaskerel {

// Settles where the focus goes once its holder is disabled: during an action ControlDisabled only
// remembers the holder, and ActionEnded later refocuses it or the control that m_afterDisabling
// names.
QWidget* FirstFocusableControl(const QWidget* window) {
    for (QWidget* w = window->nextInFocusChain(); w != nullptr && w != window;
         w = w->nextInFocusChain()) {
        // isVisibleTo disregards whether the window itself is shown, so the search also works
        // before it appears.
        if (w->window() == window && w->isEnabled() && w->isVisibleTo(window) &&
            (w->focusPolicy() & Qt::TabFocus) && w->geometry().intersects(window->rect()))
            return w;
    }
    return nullptr;
}

bool FocusPolicy::ControlDisabled(QWidget* focused, bool duringAction) {
    if (duringAction) {
        // Nowhere until the action ends: returning false clears the focus.
        m_left = focused;
        return false;
    }
    QWidget* target = m_afterDisabling(focused);
    if (target == nullptr || !target->isEnabled())
        return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

void FocusPolicy::ActionEnded() {
    // Null if no action disabled the focused control, or if that control has since been deleted;
    // the focus then stays put.
    if (QWidget* left = m_left.data()) {
        m_left.clear();
        QWidget* target = left->isEnabled() ? left : m_afterDisabling(left);
        if (target != nullptr && target->isEnabled())
            target->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace vaskerel
