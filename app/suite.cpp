// SPDX-License-Identifier: MIT

#include "app/suite.h"

#include "gui/begin.h"
#include "gui/generate.h"
#include "gui/secure.h"

#include <memory>

namespace vaskerel {

namespace {

// Keeps one window open at a time and passes control between windows inside a single event loop.
// Each window reports what the user wants through signals: a switch request reaches SwitchTo,
// which unloads the old window before Open builds, wires and shows the next, while exit and
// closing by the user both reach EndProgram. The suite holds the open window through m_current.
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

Suite::Suite(QObject* parent) : QObject(parent) {}

Suite::~Suite() {
    // A QPointer turns null when its window is destroyed, so this deletes an open window or does
    // nothing.
    delete m_current.data();
}

void Suite::SetMessageBox(MessageBoxOperation messageBox) {
    m_messageBox = std::move(messageBox);
}

void Suite::Start() {
    Open(WindowId::Begin);
}

void Suite::SwitchTo(WindowId target) {
    Unload();
    Open(target);
}

void Suite::EndProgram() {
    Unload();
    Q_EMIT ended(0);
}

void Suite::Open(WindowId target) {
    std::unique_ptr<FormWindow> window = Build(target);
    if (m_messageBox)
        window->SetMessageBox(m_messageBox);
    connect(window.get(), &FormWindow::switchRequested, this, &Suite::SwitchTo);
    connect(window.get(), &FormWindow::exitRequested, this, &Suite::EndProgram);
    connect(window.get(), &FormWindow::closedByUser, this, &Suite::EndProgram);
    OpenWindow(*window);
    m_current = window.release();
}

void Suite::Unload() {
    FormWindow* window = m_current.data();
    if (window == nullptr)
        return;
    // Cleared first, so a second Unload finds no window and returns.
    m_current = nullptr;
    // From here on the old window's signals no longer reach the suite, so hiding it cannot switch
    // or end the program again.
    window->disconnect(this);
    window->hide();
    // The window may be inside one of its own handlers or message boxes
    // right now; it goes away once the outermost of them has returned.
    window->ReleaseWhenIdle();
}

} // namespace vaskerel
