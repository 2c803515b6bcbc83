// SPDX-License-Identifier: MIT

#include "app/shell.h"

#include "generator/generate.h"
#include "securer/secure.h"
#include "shell/begin.h"

#include <memory>

namespace vaskerel {

namespace {

// Shows the suite's windows one at a time. Start opens Begin, and signals from the open window
// lead to SwitchTo or EndProgram. Both call Unload first, so the old window is hidden and cut off
// before the next one is built or ended(0) is emitted.
std::unique_ptr<FormWindow> Build(WindowId id) {
    switch (id) {
    case WindowId::Begin:
        return std::make_unique<Begin>();
    case WindowId::Generate:
        return std::make_unique<Generate>();
    case WindowId::Secure:
        return std::make_unique<Secure>();
    }
    return nullptr;
}

} // namespace

void OpenWindow(FormWindow& window) {
    window.Form_Load();
    window.show();
    window.activateWindow();
    window.FocusFirstControl();
}

Shell::Shell(QObject* parent) : QObject(parent) {}

Shell::~Shell() {
    delete m_current.data();
}

void Shell::SetMessageBox(MessageBoxOperation messageBox) {
    m_messageBox = std::move(messageBox);
}

void Shell::Start() {
    Open(WindowId::Begin);
}

void Shell::SwitchTo(WindowId target) {
    Unload();
    Open(target);
}

void Shell::EndProgram() {
    Unload();
    Q_EMIT ended(0);
}

void Shell::Open(WindowId target) {
    std::unique_ptr<FormWindow> window = Build(target);
    // Must come before OpenWindow, so that the replacement is in place by the time Form_Load runs.
    if (m_messageBox)
        window->SetMessageBox(m_messageBox);
    connect(window.get(), &FormWindow::switchRequested, this, &Shell::SwitchTo);
    connect(window.get(), &FormWindow::exitRequested, this, &Shell::EndProgram);
    connect(window.get(), &FormWindow::closedByUser, this, &Shell::EndProgram);
    OpenWindow(*window);
    // The unique_ptr lets go only after opening has finished; an exception before that still
    // destroys the window.
    m_current = window.release();
}

void Shell::Unload() {
    FormWindow* window = m_current.data();
    if (window == nullptr)
        return;
    m_current = nullptr;
    // From here on, a switch or exit signal from the outgoing window no longer reaches this
    // object.
    window->disconnect(this);
    window->hide();
    // The window may be inside one of its own handlers or message boxes
    // right now; it goes away once the outermost of them has returned.
    window->ReleaseWhenIdle();
}

} // namespace vaskerel
