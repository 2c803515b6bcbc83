// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class QWidget;

namespace vaskerel {

// What a window tells assistive technology briefly ("Copied"), without
// showing anything: a status line of the window with one notice in it,
// neither taking the focus, the mouse or a pixel of its own. Showing the
// notice with its new words is what a screen reader speaks (Orca speaks a
// notice inside a status line by its name alone), and the status line keeps
// the last words for the screen reader's "read status bar". Never give it a
// secret.
//
// The window decides when a message is said: it holds it while an action
// runs and says it once the action has ended and the focus is where it
// stays (see FormWindow::Announce).
class Announcer final {
public:
    // Adds the status line to the window, which owns it from then on.
    explicit Announcer(QWidget* window);
    Q_DISABLE_COPY_MOVE(Announcer)

    // Keeps the message to say; a later one replaces it.
    void Hold(const QString& message);
    bool HoldsMessage() const { return !m_held.isEmpty(); }
    // Says what is held, even the same words twice in a row, and holds
    // nothing any more.
    void SayHeld();
    // What was last said; empty until something is.
    QString Last() const { return m_last; }

    // Places the status line last among the window's children, as a status
    // line is read last. The window calls it when it is polished.
    void PutStatusLineLast();

private:
    QWidget* m_statusLine;
    QWidget* m_notice;
    QString m_held;
    QString m_last;
};

} // namespace vaskerel
