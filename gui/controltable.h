// SPDX-License-Identifier: MIT

#pragma once

#include "gui/controls.h"
#include "gui/formwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>
#include <initializer_list>
#include <utility>
#include <variant>
#include <vector>

namespace vaskerel {

namespace controltable {

// Connects the box's refused copies, if its copies are secret ones
// (clipboard.h), to the window's SayCopyRefused.
void ConnectCopyRefusals(FormWindow* window, QWidget* control);

template <typename Window>
void ConnectHandler(Window* window, QPushButton* button, void (Window::*handler)()) {
    window->ConnectClick(button, [window, handler] { (window->*handler)(); });
}
template <typename Window>
void ConnectHandler(Window* window, QLineEdit* box, void (Window::*handler)()) {
    QObject::connect(box, &QLineEdit::textChanged, window, handler);
}
template <typename Window>
void ConnectHandler(Window* window, QTextEdit* box, void (Window::*handler)()) {
    QObject::connect(box, &QTextEdit::textChanged, window, handler);
}
template <typename Window>
void ConnectHandler(Window* window, QSlider* slider, void (Window::*handler)()) {
    QObject::connect(slider, &QSlider::valueChanged, window, handler);
}
// Labels, option buttons and progress bars run no handler.
template <typename Window>
void ConnectHandler(Window* /*window*/, QWidget* /*control*/, void (Window::* /*handler*/)()) {
    qFatal("ControlTable: a label, option button or progress bar runs no handler");
}

} // namespace controltable

// The builder of a window's controls from its table (see controls.h), used
// once in the window's constructor:
//     ControlTable<Generate>(this).Build({Row(...), ...});
// Build makes the controls in the table's order, stores each in the row's
// member, links labels and the Tab order, then connects each row's handler:
// a button's through FormWindow::ConnectClick, a text box's, report box's or
// slider's to its change. Every box whose copies are secret has its refused
// copies said by the window (FormWindow::SayCopyRefused).
template <typename Window> class ControlTable final {
public:
    explicit ControlTable(Window* window) : m_window(window) {}
    Q_DISABLE_COPY_MOVE(ControlTable)

    void Build(std::initializer_list<ControlRow<Window>> rows) const {
        Window* const window = m_window;
        std::vector<std::pair<const ControlDesign*, QWidget*>> built;
        for (const ControlRow<Window>& row : rows) {
            std::visit(
                [&](auto member) {
                    MakeControl(window, row.design, window->*member);
                    built.emplace_back(&row.design, window->*member);
                },
                row.member);
        }
        LinkControls(built);
        for (const auto& entry : built)
            controltable::ConnectCopyRefusals(window, entry.second);
        for (const ControlRow<Window>& row : rows) {
            if (row.handler != nullptr)
                std::visit(
                    [&](auto member) {
                        controltable::ConnectHandler(window, window->*member, row.handler);
                    },
                    row.member);
        }
    }

private:
    Window* m_window;
};

} // namespace vaskerel
