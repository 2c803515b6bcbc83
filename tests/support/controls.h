// SPDX-License-Identifier: MIT

#pragma once

#include "support/scripted_message_box.h"

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <initializer_list>
#include <string>
#include <vector>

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

// Checks that exactly one message was shown and that it is an About box: its
// title, an OK button alone, and its prompt line by line, broken by line feeds
// alone. Call it, then return if QTest::currentTestFailed().
inline void VerifyAboutBox(const std::vector<ShownMessage>& shown, const std::string& title,
                           const QStringList& expectedLines) {
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown.front().title, title);
    QCOMPARE(shown.front().buttons, MessageBoxButtons::OkOnly);
    const QString prompt = QString::fromStdString(shown.front().prompt);
    QCOMPARE(prompt.split(QLatin1Char('\n')), expectedLines);
    QVERIFY(!prompt.contains(QLatin1Char('\r')));
}

} // namespace vaskerel::testing
