// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <initializer_list>

namespace vaskerel::testing {

// The window's control of this name and type. A missing control ends the
// test run at once, naming it, rather than failing later on a null pointer.
template <typename T = QWidget> T* Control(const QWidget* window, const char* name) {
    T* control = window->findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr)
        qFatal("no control %s", name);
    return control;
}

// Whether each named button is enabled, as one flag a button in the order
// given: "101" is first and last enabled, middle disabled.
inline QString EnabledFlags(const QWidget* window, std::initializer_list<const char*> buttons) {
    QString flags;
    for (const char* name : buttons)
        flags += Control<QAbstractButton>(window, name)->isEnabled() ? QLatin1Char('1')
                                                                     : QLatin1Char('0');
    return flags;
}

} // namespace vaskerel::testing
