// SPDX-License-Identifier: MIT

#pragma once

#include "core/messagebox.h"
#include "gui/formwindow.h"

#include <QObject>
#include <QPointer>

namespace vaskerel {

// Opens a built window as the suite does: runs its Form_Load, shows it,
// makes it the active window and focuses its first control. Tests, the
// picture tool and the benchmark open their windows through this too, so
// they see each window as a user does.
void OpenWindow(FormWindow& window);

// Starts the suite on its menu window and switches between its windows,
// keeping exactly one open. Switching unloads the current window and
// opens the target in its place within the one event loop, so any number of
// switches costs constant stack and memory.
class Suite final : public QObject {
    Q_OBJECT

public:
    explicit Suite(QObject* parent = nullptr);
    ~Suite() override;
    Q_DISABLE_COPY_MOVE(Suite)

    // Opens the menu window.
    void Start();

    // Window switching: unloads the current window, then opens the target
    // from its design, runs its Form_Load, shows it and focuses it.
    void SwitchTo(WindowId target);

    // Ending the program: the open window disappears at once and ended(0)
    // is emitted, which stops the event loop.
    void EndProgram();

    FormWindow* CurrentWindow() const { return m_current; }

    // The message box every window opened from now on uses (tests script it).
    void SetMessageBox(MessageBoxOperation messageBox);

Q_SIGNALS:
    void ended(int exitCode);

private:
    void Open(WindowId target);
    void Unload();

    QPointer<FormWindow> m_current;
    MessageBoxOperation m_messageBox;
};

} // namespace vaskerel
