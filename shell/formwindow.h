// SPDX-License-Identifier: MIT

#pragma once

#include "shell/messagebox.h"

#include <QSize>
#include <QWidget>
#include <string>

namespace vaskerel {

// The three windows of the suite.
enum class WindowId { Begin, Generate, Secure };

// What every window of the suite shares: a fixed client area laid out in
// twips, the fixed frame without minimise and maximise buttons, the suite's
// icon, centring while it loads, the banded backdrop, and its one message-box
// seam. A window asks the shell to switch or to end the program through its
// signals; the shell builds the window, runs Form_Load, then shows it.
class FormWindow : public QWidget {
    Q_OBJECT

public:
    ~FormWindow() override;
    Q_DISABLE_COPY_MOVE(FormWindow)

    // Runs once after the controls are built and before the window is shown.
    virtual void Form_Load() = 0;

    // Gives the focus to the first enabled control in the tab order.
    void FocusFirstControl();

    // Replaces the real message box, e.g. with a test's scripted answers.
    void SetMessageBox(MessageBoxOperation messageBox);

    // The suite's icon in every size it is drawn in: 16, 32, 48, 128 and 256 pixels.
    static QIcon SuiteIcon();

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

    int MessageBox(const std::string& prompt, int buttons, const std::string& title);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    MessageBoxOperation m_messageBox;
    // The outer size that the last centring used. On X11 the frame is known
    // only once the window is mapped; while it differs, centring runs again.
    QSize m_centredFrame;
    bool m_frameSettled = false;
};

} // namespace vaskerel
