// SPDX-License-Identifier: MIT

#include "gui/formwindow.h"

#include "core/centring.h"
#include "gui/announcer.h"
#include "gui/backdroppainter.h"
#include "gui/focuspolicy.h"
#include "gui/look.h"
#include "gui/messageboxdialog.h"
#include "gui/twips.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

namespace vaskerel {

namespace {

const char kCopyRefusedPrompt[] =
    "The clipboard is in use by another program, so nothing was copied.\nPlease try again.";

// A window as assistive technology sees it: announced as a window (a plain
// top-level widget would be a mere client area), with every control but those
// that lie wholly outside the client area, which no user can see or reach
// (the securer's hidden buttons).
class AccessibleWindow final : public QAccessibleWidget {
public:
    explicit AccessibleWindow(FormWindow* window)
        : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Controls().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> controls = Controls();
        if (index < 0 || index >= controls.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(controls.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr)
            return -1;
        return static_cast<int>(Controls().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> Controls() const {
        QList<QWidget*> controls;
        const QRect client = widget()->rect();
        for (QObject* object : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(object);
            if (control != nullptr && !control->isWindow() &&
                client.intersects(control->geometry()))
                controls.append(control);
        }
        return controls;
    }
};

QAccessibleInterface* AccessibleFormWindow(const QString& /*className*/, QObject* object) {
    auto* window = qobject_cast<FormWindow*>(object);
    if (window == nullptr || !window->isWindow())
        return nullptr;
    return new AccessibleWindow(window);
}

} // namespace

FormWindow::FormWindow(const QString& caption, QSize clientTwips, const QColor& background)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(&AccessibleFormWindow);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled)
    setWindowTitle(caption);
    setWindowIcon(SuiteIcon());
    setFixedSize(TwipsSize(clientTwips.width(), clientTwips.height()));
    // The design's colours and font, whatever the desktop's.
    ApplyLook(this, WindowPalette(background));
    setAutoFillBackground(false); // the backdrop covers the whole client area

    m_announcer = std::make_unique<Announcer>(this);
    m_focus = std::make_unique<FocusPolicy>(
        [this](QWidget* disabled) { return FocusAfterDisabling(disabled); });
}

FormWindow::~FormWindow() = default;

// Counts a message box as open for as long as it is, however its call ends
// (an exception thrown by a scripted box included).
class FormWindow::MessageBoxScope {
public:
    explicit MessageBoxScope(FormWindow& window) : m_window(window) {
        ++m_window.m_messageBoxesOpen;
    }
    ~MessageBoxScope() { --m_window.m_messageBoxesOpen; }
    Q_DISABLE_COPY_MOVE(MessageBoxScope)

private:
    FormWindow& m_window;
};

class FormWindow::BusyScope {
public:
    explicit BusyScope(FormWindow& window) : m_window(window) { ++m_window.m_busy; }
    ~BusyScope() {
        if (--m_window.m_busy > 0)
            return;
        if (m_window.m_releasePending)
            m_window.deleteLater();
        else
            m_window.EndAction();
    }
    Q_DISABLE_COPY_MOVE(BusyScope)

private:
    FormWindow& m_window;
};

void FormWindow::ReleaseWhenIdle() {
    if (m_busy > 0) {
        m_releasePending = true;
        return;
    }
    deleteLater();
}

void FormWindow::ConnectClick(QAbstractButton* button, std::function<void()> handler) {
    connect(button, &QAbstractButton::clicked, this,
            [this, handler = std::move(handler)] { RunHandler(handler); });
}

void FormWindow::RunHandler(const std::function<void()>& handler) {
    if (m_messageBoxesOpen > 0)
        return;
    BusyScope busy(*this);
    handler();
}

QIcon FormWindow::SuiteIcon() {
    // Loaded once: every window shares the one icon (and the caches Qt
    // keeps for it) instead of adding its own. Never freed, like the rest
    // of the suite's look.
    static const QIcon* const icon = [] {
        struct Picture {
            const char* file;
            int size;
        };
        static const Picture pictures[] = {
            {":/vaskerel/vaskerel-16.png", 16},   {":/vaskerel/vaskerel-32.png", 32},
            {":/vaskerel/vaskerel-48.png", 48},   {":/vaskerel/vaskerel-128.png", 128},
            {":/vaskerel/vaskerel-256.png", 256},
        };
        auto* built = new QIcon;
        for (const Picture& picture : pictures)
            built->addFile(QString::fromLatin1(picture.file), QSize(picture.size, picture.size));
        return built;
    }();
    return *icon;
}

void FormWindow::SetMessageBox(MessageBoxOperation messageBox) {
    m_messageBox = std::move(messageBox);
}

MessageBoxAnswer FormWindow::MessageBox(const std::string& prompt, MessageBoxButtons buttons,
                                        const std::string& title) {
    BusyScope busy(*this);
    const MessageBoxScope open(*this);
    return m_messageBox ? m_messageBox(prompt, buttons, title)
                        : ShowMessageBox(this, prompt, buttons, title);
}

void FormWindow::SayCopyRefused() {
    MessageBox(kCopyRefusedPrompt, MessageBoxButtons::OkOnly, windowTitle().toStdString());
}

void FormWindow::Copied(bool taken) {
    if (taken)
        Announce(QStringLiteral("Copied"));
    else
        SayCopyRefused();
}

void FormWindow::CentreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size();
    const WindowPosition position =
        CentredPosition(PixelsToTwips(area.width()), PixelsToTwips(area.height()),
                        PixelsToTwips(outer.width()), PixelsToTwips(outer.height()));
    m_centredFrame = outer;
    // move() places the outer frame of a top-level window.
    move(area.x() + TwipsToPixels(position.left), area.y() + TwipsToPixels(position.top));
}

void FormWindow::FocusFirstControl() {
    if (QWidget* first = FirstFocusableControl(this))
        first->setFocus(Qt::TabFocusReason);
}

QWidget* FormWindow::FocusAfterDisabling(QWidget* /*disabled*/) {
    return FirstFocusableControl(this);
}

bool FormWindow::focusNextPrevChild(bool next) {
    QWidget* focused = focusWidget();
    if (focused == nullptr || focused->isEnabled())
        return QWidget::focusNextPrevChild(next); // Tab and Backtab
    // The focused control has just been disabled.
    return m_focus->ControlDisabled(focused, m_busy > 0);
}

void FormWindow::EndAction() {
    m_focus->ActionEnded();
    if (m_announcer->HoldsMessage())
        m_announcer->SayHeld();
}

void FormWindow::Announce(const QString& message) {
    m_announcer->Hold(message);
    if (m_busy == 0)
        m_announcer->SayHeld();
}

QString FormWindow::LastAnnouncement() const {
    return m_announcer->Last();
}

void FormWindow::Form_Paint() {
    PaintBackdrop(*this);
}

bool FormWindow::event(QEvent* event) {
    if (event->type() == QEvent::Polish) {
        m_announcer->PutStatusLineLast();
    }
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        // The window manager tells the frame only after mapping: centre once
        // more with the real outer size, then leave the window where it is.
        if (!m_frameSettled && isVisible() && frameGeometry().size() != m_centredFrame) {
            CentreOnScreen();
            m_frameSettled = true;
        }
        break;
    default:
        break;
    }
    return handled;
}

void FormWindow::paintEvent(QPaintEvent* /*event*/) {
    Form_Paint();
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    Q_EMIT closedByUser();
}

} // namespace vaskerel
