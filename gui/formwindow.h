// SPDX-License-Identifier: MIT

#pragma once

#include "core/messagebox.h"

#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QAbstractButton;

namespace vaskerel {

class Announcer;
class FocusPolicy;

// The three windows of the suite.
enum class WindowId { Begin, Generate, Secure };

// What every window of the suite shares: a fixed client area laid out in
// twips, the fixed frame without minimise and maximise buttons, the suite's
// icon, centring while it loads, the banded backdrop, and its one message-box
// seam. A window asks the `Suite` (app/suite.h) to switch or to end the
// program through its signals; the `Suite` builds the window, runs
// Form_Load, then shows it.
class FormWindow : public QWidget {
    Q_OBJECT

public:
    ~FormWindow() override;
    Q_DISABLE_COPY_MOVE(FormWindow)

    // Runs once after the controls are built and before the window is shown.
    virtual void Form_Load() = 0;

    // Gives the focus to the first enabled control in the tab order.
    void FocusFirstControl();

    // What the window last said to assistive technology (see Announce);
    // empty until it says something.
    QString LastAnnouncement() const;

    // Replaces the real message box, e.g. with a test's scripted answers.
    void SetMessageBox(MessageBoxOperation messageBox);

    // Tells the user in a message box that the system refused a copy to the
    // clipboard (another program had it open), so nothing was copied. The
    // secret boxes' refusals come here (see controltable.h).
    void SayCopyRefused();

    // Connects a button's click to a handler of this window. Every button of
    // every window is connected this way (see ControlTable): a click that
    // arrives while one of the window's message boxes is open (an access
    // key's delayed click fires inside the box's event loop) is dropped, and
    // the window is not deleted while the handler runs.
    void ConnectClick(QAbstractButton* button, std::function<void()> handler);

    // The suite's icon in every size it is drawn in (16, 32, 48, 128 and 256
    // pixels), loaded once and shared by every window.
    static QIcon SuiteIcon();

    // Deletes the window once none of its handlers or message boxes is
    // running any more: at once (through the event loop) when idle, else
    // when the outermost of them returns. The `Suite` unloads windows this
    // way.
    void ReleaseWhenIdle();

Q_SIGNALS:
    void switchRequested(vaskerel::WindowId target);
    void exitRequested();
    // The user closed the window by its close box (or its keyboard equivalent).
    void closedByUser();

protected:
    // A window with this caption whose client area is clientTwips large.
    FormWindow(const QString& caption, QSize clientTwips, const QColor& background);

    // Window centring: places the outer frame in the middle of the screen.
    void CentreOnScreen();

    // Paints the banded backdrop.
    void Form_Paint();

    MessageBoxAnswer MessageBox(const std::string& prompt, MessageBoxButtons buttons,
                                const std::string& title);

    // Tells assistive technology briefly what an action did ("Copied"),
    // without showing anything: a screen reader speaks it once the action
    // has ended and the focus is where it stays. Never give it a secret.
    void Announce(const QString& message);

    // What a copy button says once its copy is done: "Copied" to assistive
    // technology, or that the system refused it (SayCopyRefused).
    void Copied(bool taken);

    // Where the focus goes when an action has disabled the control that had
    // it and the control is still disabled when the action ends: where the
    // user's next step starts, never a control that leaves the window. The
    // first enabled control of the tab order unless a window knows better.
    virtual QWidget* FocusAfterDisabling(QWidget* disabled);

    // Runs a handler unless a message box of the window is open.
    void RunHandler(const std::function<void()>& handler);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The toolkit moves the focus on to the next control in the tab order
    // when the focused control is disabled; that may be a box whose whole
    // text a screen reader then reads, or a button that leaves the window.
    // During an action the focus waits instead, and goes back to the control
    // when the action has enabled it again (see FocusAfterDisabling and
    // focuspolicy.h).
    bool focusNextPrevChild(bool next) override;

private:
    // Marks a handler or message box of the window as running while it lives.
    class BusyScope;
    // Counts a message box of the window as open while it lives.
    class MessageBoxScope;

    // Once the outermost handler has returned: the focus back where the
    // user was, then what the action had to say.
    void EndAction();

    std::unique_ptr<Announcer> m_announcer;
    std::unique_ptr<FocusPolicy> m_focus;

    MessageBoxOperation m_messageBox;
    int m_messageBoxesOpen = 0;
    int m_busy = 0;
    bool m_releasePending = false;
    // The outer size that the last centring used. On X11 the frame is known
    // only once the window is mapped; while it differs, centring runs again.
    QSize m_centredFrame;
    bool m_frameSettled = false;
};

} // namespace vaskerel
