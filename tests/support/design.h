// SPDX-License-Identifier: MIT

#pragma once

#include "support/controls.h"

#include <QAbstractButton>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace vaskerel::testing {

// A font a window's design names for a control; no family means the
// window's own font.
struct DesignedFont {
    QString family;
    qreal pointSize = 0;
    bool bold = false;
};

// One control as the window's design gives it: its name, caption or initial
// text, its place in twips (left, top, width, height, relative to the client
// area), its tab position and its font.
struct DesignedControl {
    const char* name;
    QString caption;
    QRect twips;
    int tab;
    DesignedFont font = {};
};

// The text a control shows as its caption or initial text.
inline QString CaptionOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    if (const auto* report = qobject_cast<const QTextEdit*>(control))
        return report->toPlainText();
    return QString();
}

// The font a control draws its text in; a report box's is its document's.
inline QFont FontOf(const QWidget* control) {
    if (const auto* report = qobject_cast<const QTextEdit*>(control))
        return report->document()->defaultFont();
    return control->font();
}

// Compares every control of `window` that `rows` names with its design:
// caption, place (at 15 twips to the pixel), font, and tab position. Labels
// take no focus; the controls that do follow each other in the window's
// focus chain in the order of their tab positions. Call it, then return if
// QTest::currentTestFailed().
inline void ExpectDesign(const QWidget* window, const std::vector<DesignedControl>& rows) {
    std::vector<const DesignedControl*> focusable;
    for (const DesignedControl& row : rows) {
        const QWidget* control = Control(window, row.name);
        const QByteArray name(row.name);
        QVERIFY2(CaptionOf(control) == row.caption,
                 name + " caption: " + CaptionOf(control).toUtf8());
        const QRect place(row.twips.x() / 15, row.twips.y() / 15, row.twips.width() / 15,
                          row.twips.height() / 15);
        QVERIFY2(control->geometry() == place, name + " place");
        const QFont font = FontOf(control);
        const bool own = !row.font.family.isEmpty();
        const QFont windowFont = window->font();
        QVERIFY2(font.family() == (own ? row.font.family : windowFont.family()),
                 name + " font: " + font.family().toUtf8());
        QVERIFY2(font.pointSizeF() == (own ? row.font.pointSize : windowFont.pointSizeF()),
                 name + " font size");
        QVERIFY2(font.bold() == (own ? row.font.bold : windowFont.bold()), name + " bold");
        if (qobject_cast<const QLabel*>(control) != nullptr)
            QVERIFY2(control->focusPolicy() == Qt::NoFocus, name + " takes focus");
        else if (control->focusPolicy() != Qt::NoFocus)
            focusable.push_back(&row);
    }
    std::sort(focusable.begin(), focusable.end(),
              [](const DesignedControl* a, const DesignedControl* b) { return a->tab < b->tab; });
    QStringList designed;
    for (const DesignedControl* row : focusable)
        designed << QString::fromLatin1(row->name);
    // The focus chain from the first focusable control, the window's own
    // controls alone, in the order Tab visits them.
    QStringList chain;
    const QWidget* first = focusable.empty() ? nullptr : Control(window, focusable.front()->name);
    const QWidget* w = first;
    while (w != nullptr && chain.size() < 100) {
        const QString name = w->objectName();
        if (w->parentWidget() == window && designed.contains(name))
            chain << name;
        w = w->nextInFocusChain();
        if (w == first)
            break;
    }
    QCOMPARE(chain, designed);
}

} // namespace vaskerel::testing
