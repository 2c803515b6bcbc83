// SPDX-License-Identifier: MIT

#pragma once

#include "core/messagebox.h"
#include "gui/controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSize>
#include <QSlider>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vaskerel {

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
    // clipboard (another program had it open), so nothing was copied.
    void SayCopyRefused();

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

    // Connects a button's click to a handler of this window. Every button of
    // every window is connected this way: a click that arrives while one of
    // the window's message boxes is open (an access key's delayed click
    // fires inside the box's event loop) is dropped, and the window is not
    // deleted while the handler runs.
    template <typename Window>
    void ConnectClick(QAbstractButton* button, void (Window::*handler)()) {
        auto* window = static_cast<Window*>(this);
        connect(button, &QAbstractButton::clicked, this, [this, window, handler] {
            RunHandler([window, handler] { (window->*handler)(); });
        });
    }

    // Builds the window's controls from its table (see controls.h), in the
    // table's order, stores each in the row's member, links labels and the
    // Tab order, then connects each row's handler: a button's through
    // ConnectClick, a text box's, report box's or slider's to its change.
    template <typename Window> void BuildControls(std::initializer_list<ControlRow<Window>> rows) {
        auto* window = static_cast<Window*>(this);
        std::vector<std::pair<const ControlDesign*, QWidget*>> built;
        for (const ControlRow<Window>& row : rows) {
            std::visit(
                [&](auto member) {
                    MakeControl(this, row.design, window->*member);
                    built.emplace_back(&row.design, window->*member);
                },
                row.member);
        }
        LinkControls(built);
        for (const ControlRow<Window>& row : rows) {
            if (row.handler != nullptr)
                std::visit([&](auto member) { ConnectHandler(window->*member, row.handler); },
                           row.member);
        }
    }

    // Runs a handler unless a message box of the window is open.
    void RunHandler(const std::function<void()>& handler);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The toolkit moves the focus on to the next control in the tab order
    // when the focused control is disabled; that may be a box whose whole
    // text a screen reader then reads, or a button that leaves the window.
    // During an action the focus waits instead, and goes back to the control
    // when the action has enabled it again (see FocusAfterDisabling).
    bool focusNextPrevChild(bool next) override;

private:
    template <typename Window> void ConnectHandler(QPushButton* button, void (Window::*handler)()) {
        ConnectClick(button, handler);
    }
    template <typename Window> void ConnectHandler(QLineEdit* box, void (Window::*handler)()) {
        connect(box, &QLineEdit::textChanged, static_cast<Window*>(this), handler);
    }
    template <typename Window> void ConnectHandler(QTextEdit* box, void (Window::*handler)()) {
        connect(box, &QTextEdit::textChanged, static_cast<Window*>(this), handler);
    }
    template <typename Window> void ConnectHandler(QSlider* slider, void (Window::*handler)()) {
        connect(slider, &QSlider::valueChanged, static_cast<Window*>(this), handler);
    }
    // Labels, option buttons and progress bars run no handler.
    template <typename Window>
    void ConnectHandler(QWidget* /*control*/, void (Window::* /*handler*/)()) {
        qFatal("BuildControls: a label, option button or progress bar runs no handler");
    }

    // Marks a handler or message box of the window as running while it lives.
    class BusyScope;
    // Counts a message box of the window as open while it lives.
    class MessageBoxScope;

    // The first enabled control of the tab order inside the client area.
    QWidget* FirstFocusableControl() const;
    // Once the outermost handler has returned: the focus back where the
    // user was, then what the action had to say.
    void EndAction();
    void SayAnnouncement();

    // A status line for assistive technology with its one notice; neither
    // takes the focus, the mouse or a pixel of its own.
    QWidget* m_statusLine = nullptr;
    QWidget* m_notice = nullptr;
    QString m_pendingAnnouncement;
    QString m_lastAnnouncement;
    // The control that an action disabled while it had the focus.
    QPointer<QWidget> m_focusLeft;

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
