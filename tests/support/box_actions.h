// SPDX-License-Identifier: MIT

#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTextEdit>
#include <QtTest>

namespace vaskerel::testing {

// The boxes that hold a secret, by window: the password boxes and the report.
struct SecretBox {
    const char* window;
    const char* box;
};
inline constexpr SecretBox kSecretBoxes[] = {{"Generate", "TextOutput"},
                                             {"Secure", "Text1"},
                                             {"Secure", "Text2"},
                                             {"Secure", "RichTextReport"}};

// Puts the text into the box, a line edit or a text edit, selects all of it
// and gives the box the focus.
inline void FillAndSelect(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
        line->selectAll();
    } else {
        auto* edit = qobject_cast<QTextEdit*>(box);
        edit->setPlainText(text);
        edit->selectAll();
    }
    box->setFocus();
}

// Opens the box's context menu as a right click does and clicks the entry
// whose caption starts so (a line edit's entries carry no names), with the
// event loop running: the menu closes, and is deleted later, before the
// entry's action runs. Call it, then return if QTest::currentTestFailed().
inline void ChooseFromMenu(QWidget* box, const char* caption) {
    QWidget* target = box;
    if (auto* edit = qobject_cast<QTextEdit*>(box))
        target = edit->viewport();
    const QPoint inside(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, target->mapToGlobal(inside));
    QApplication::sendEvent(target, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
        qFatal("no context menu");
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QPointer<QMenu> open(menu);
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QLatin1String(caption))) {
            bool chosen = false;
            QObject::connect(action, &QAction::triggered, [&chosen] { chosen = true; });
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            QTRY_VERIFY(open.isNull());
            QVERIFY(chosen);
            return;
        }
    }
    qFatal("no menu entry %s", caption);
}

} // namespace vaskerel::testing
