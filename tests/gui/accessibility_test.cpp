// SPDX-License-Identifier: MIT

#include "app/suite.h"
#include "gui/messageboxdialog.h"
#include "support/window_test_main.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace vaskerel {

namespace {

// One recorded widget. The role, name and state are copies taken when the tree was walked, so a
// later change in the window doesn't show in them; take a new tree after acting on the window. The
// interface is the live object, used for values and descriptions, and mustn't be used once the
// window behind it is gone.
struct Seen {
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
    QAccessibleInterface* iface;
};

// Every accessible object below the window, keyed by its widget's objectName.
void Walk(QAccessibleInterface* iface, QMap<QString, Seen>& seen) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        // An interface may return null for a child index, and the calls below would dereference
        // it.
        if (child == nullptr)
            continue;
        // A widget without a name isn't recorded, but its children are still visited below. Should
        // two objects share a name, the one visited later replaces the earlier, since insert()
        // overwrites.
        if (QObject* object = child->object(); object && !object->objectName().isEmpty())
            seen.insert(object->objectName(),
                        Seen{child->role(), child->text(QAccessible::Name), child->state(), child});
        Walk(child, seen);
    }
}

// The window itself isn't in the map, because Walk records children and never the interface it
// starts from. Tests query the root separately.
QMap<QString, Seen> AccessibleTree(QWidget* window) {
    QMap<QString, Seen> seen;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    Walk(root, seen);
    return seen;
}

struct Expected {
    // Kept as a C string because QVERIFY2 takes one for its failure message, which then names the
    // control that failed.
    const char* objectName;
    QAccessible::Role role;
    QString name;
};

} // namespace

class AccessibilityTest final : public QObject {
    Q_OBJECT

private:
    // Runs one window through a fresh Suite and compares its title, its role and the listed
    // controls. Controls that aren't listed are ignored, so a new one doesn't fail the test until
    // a row is added for it. The first mismatch returns from here, leaving the later rows
    // unchecked.
    void Check(WindowId id, const QString& title, const QList<Expected>& expected) {
        Suite suite;
        suite.Start();
        // Start() already leaves the Begin window current, so a switch is needed just for the
        // others.
        if (id != WindowId::Begin)
            suite.SwitchTo(id);
        QWidget* window = suite.CurrentWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
        QCOMPARE(root->text(QAccessible::Name), title);
        QCOMPARE(root->role(), QAccessible::Window);

        const QMap<QString, Seen> tree = AccessibleTree(window);
        for (const Expected& e : expected) {
            const QString key = QString::fromLatin1(e.objectName);
            // Checked before the lookup because value() gives a default-made Seen for a missing
            // key, which would then fail as a wrong role instead of a missing control.
            QVERIFY2(tree.contains(key), e.objectName);
            const Seen& seen = tree.value(key);
            QCOMPARE(seen.role, e.role);
            QCOMPARE(seen.name, e.name);
            // Being in the tree isn't enough: a control can be listed there with its invisible
            // flag set.
            QVERIFY2(!seen.state.invisible, e.objectName);
        }
    }

private Q_SLOTS:
    void menuWindow() {
        Check(WindowId::Begin, QStringLiteral("Vaskerel 1.0"),
              {
                  {"CommandOpenGenerate", QAccessible::Button, QStringLiteral("Ostrevan 2.0")},
                  {"CommandOpenSecure", QAccessible::Button, QStringLiteral("Tresmolin 2.0")},
                  {"CommandExit", QAccessible::Button, QStringLiteral("Exit Vaskerel 1.0")},
              });
    }

    // The two edit boxes are expected to be named by their captions, not by their contents. The
    // counter has no number in its name yet, as nothing has been generated;
    // counterNamesWhatItCounts covers the name after that.
    void generatorWindow() {
        Check(WindowId::Generate, QStringLiteral("Ostrevan 2.0"),
              {
                  {"CommandGenerate", QAccessible::Button, QStringLiteral("Generate Password")},
                  {"CommandClearText", QAccessible::Button, QStringLiteral("Clear Text")},
                  {"CommandCopyOutput", QAccessible::Button,
                   QStringLiteral("Copy generated password")},
                  {"CommandCopyCount", QAccessible::Button,
                   QStringLiteral("Copy number of characters")},
                  {"CommandCounter", QAccessible::Button, QStringLiteral("Characters generated")},
                  {"LabelCredit", QAccessible::StaticText, QStringLiteral("By: Quennith")},
                  {"CommandExit", QAccessible::Button, QStringLiteral("Exit")},
                  {"CommandAbout", QAccessible::Button, QStringLiteral("About")},
                  {"CommandOpenSecure", QAccessible::Button, QStringLiteral("Tresmolin 2.0")},
                  {"TextOutput", QAccessible::EditableText,
                   QStringLiteral("Generated Password Output:")},
                  {"TextCount", QAccessible::EditableText,
                   QStringLiteral("Number of Character to Generate:")},
              });
    }

    // Reads the generator as it first opens, before any input: an output that can't be edited, a
    // count that can, nothing to clear, and the slider and the bar at their minimum.
    void generatorValuesAndStates() {
        Suite suite;
        suite.Start();
        suite.SwitchTo(WindowId::Generate);
        const QMap<QString, Seen> tree = AccessibleTree(suite.CurrentWindow());
        QVERIFY(tree.value(QStringLiteral("TextOutput")).state.readOnly);
        QVERIFY(!tree.value(QStringLiteral("TextCount")).state.readOnly);
        QVERIFY(tree.value(QStringLiteral("CommandClearText")).state.disabled);

        const Seen slider = tree.value(QStringLiteral("SliderCount"));
        // The role is compared before the interface is used. A missing slider gives a default-made
        // Seen with no role and a null interface, so the test stops here and doesn't reach the
        // dereference below.
        QCOMPARE(slider.role, QAccessible::Slider);
        QVERIFY(!slider.name.isEmpty());
        QAccessibleValueInterface* sliderValue = slider.iface->valueInterface();
        // valueInterface() returns null for an object that exposes no value, so this must hold
        // before the range is read.
        QVERIFY(sliderValue != nullptr);
        QCOMPARE(sliderValue->minimumValue().toInt(), 1);
        QCOMPARE(sliderValue->maximumValue().toInt(), 9999);
        QCOMPARE(sliderValue->currentValue().toInt(), 1);

        const Seen bar = tree.value(QStringLiteral("ProgressGenerate"));
        QCOMPARE(bar.role, QAccessible::ProgressBar);
        QVERIFY(!bar.name.isEmpty());
        QAccessibleValueInterface* barValue = bar.iface->valueInterface();
        QVERIFY(barValue != nullptr);
        QCOMPARE(barValue->minimumValue().toInt(), 0);
        QCOMPARE(barValue->maximumValue().toInt(), 100);
        QCOMPARE(barValue->currentValue().toInt(), 0);
    }

    void securerWindow() {
        Check(WindowId::Secure, QStringLiteral("Tresmolin 2.0"),
              {
                  {"Command1", QAccessible::Button, QStringLiteral("Secure")},
                  {"Command2", QAccessible::Button, QStringLiteral("Exit")},
                  {"Command3", QAccessible::Button, QStringLiteral("Ostrevan 2.0")},
                  {"Command4", QAccessible::Button, QStringLiteral("Copy your password")},
                  {"Command5", QAccessible::Button, QStringLiteral("Copy suggestion")},
                  {"CommandCopyReport", QAccessible::Button, QStringLiteral("Copy report")},
                  {"CommandClearAll", QAccessible::Button, QStringLiteral("Clear all text")},
                  {"Command7", QAccessible::Button, QStringLiteral("About")},
                  {"OptionLeft", QAccessible::RadioButton, QStringLiteral("Left")},
                  {"OptionRight", QAccessible::RadioButton, QStringLiteral("Right")},
                  {"OptionBoth", QAccessible::RadioButton, QStringLiteral("Both")},
                  {"Text1", QAccessible::EditableText, QStringLiteral("Your Password:")},
                  {"Text2", QAccessible::EditableText, QStringLiteral("Suggestion:")},
                  {"RichTextReport", QAccessible::EditableText,
                   QStringLiteral("Intelligent Report:")},
              });
    }

    // Unlike the checks of names, this needs the window active and not merely exposed: Text1 can't
    // report keyboard focus in an inactive window.
    void securerStates() {
        Suite suite;
        suite.Start();
        suite.SwitchTo(WindowId::Secure);
        QVERIFY(QTest::qWaitForWindowActive(suite.CurrentWindow()));
        const QMap<QString, Seen> tree = AccessibleTree(suite.CurrentWindow());
        QVERIFY(tree.value(QStringLiteral("OptionBoth")).state.checked);
        QVERIFY(!tree.value(QStringLiteral("OptionLeft")).state.checked);
        QVERIFY(tree.value(QStringLiteral("Text2")).state.readOnly);
        QVERIFY(tree.value(QStringLiteral("Command1")).state.disabled);
        QVERIFY(tree.value(QStringLiteral("Text1")).state.focused);

        // The side options answer the question in the label beside them.
        for (const char* option : {"OptionLeft", "OptionRight", "OptionBoth"})
            QCOMPARE(tree.value(QString::fromLatin1(option)).iface->text(QAccessible::Description),
                     QStringLiteral("Select the side of the password you wish to secure:"));
    }

    // The tree is taken after the click because Seen copies names. Nothing waits in between, so
    // the count must be in place by the time click() returns: 12 typed gives "Characters
    // generated: 12" as the name.
    void counterNamesWhatItCounts() {
        Suite suite;
        suite.Start();
        suite.SwitchTo(WindowId::Generate);
        QWidget* window = suite.CurrentWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* count = window->findChild<QLineEdit*>(QStringLiteral("TextCount"));
        count->setText(QStringLiteral("12"));
        window->findChild<QPushButton*>(QStringLiteral("CommandGenerate"))->click();
        const QMap<QString, Seen> tree = AccessibleTree(window);
        QCOMPARE(tree.value(QStringLiteral("CommandCounter")).name,
                 QStringLiteral("Characters generated: 12"));
        // Its caption stays the bare count.
        QCOMPARE(window->findChild<QPushButton*>(QStringLiteral("CommandCounter"))->text(),
                 QStringLiteral("12"));
    }

    void securerLeavesOutTheHiddenButtons() {
        Suite suite;
        suite.Start();
        // Only the role is kept from the first window, not its interface, since the switch below
        // replaces the current window.
        const QAccessible::Role windowRole =
            QAccessible::queryAccessibleInterface(suite.CurrentWindow())->role();
        suite.SwitchTo(WindowId::Secure);
        QWidget* window = suite.CurrentWindow();
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
        QCOMPARE(root->role(), windowRole);
        const QMap<QString, Seen> tree = AccessibleTree(window);
        // Shows that the walk found the buttons at all; with an empty tree the two absences below
        // would prove nothing.
        QVERIFY(tree.contains(QStringLiteral("Command1")));
        QVERIFY(!tree.contains(QStringLiteral("Command8")));
        QVERIFY(!tree.contains(QStringLiteral("Command9")));
        // With buttons left out, child(), indexOfChild() and parent() must still agree on one
        // numbering. If a left-out button stood before the child at index 3, that child must
        // report 3 and not 4, or a screen reader going from child to parent and back would land on
        // the wrong control.
        for (int i = 0; i < root->childCount(); ++i) {
            QAccessibleInterface* child = root->child(i);
            QVERIFY(child != nullptr);
            QCOMPARE(root->indexOfChild(child), i);
            QVERIFY(child->parent() == root);
        }
    }

    // Follows a chain of windows by keyboard: Begin to Secure with Alt+T, on to Generate with
    // Alt+O, and back to Secure with Alt+T. Each window must be active before its key is sent, as
    // shortcuts are matched against the active window.
    void accessKeysReachTheirButtons() {
        Suite suite;
        suite.Start();
        QWidget* begin = suite.CurrentWindow();
        QVERIFY(QTest::qWaitForWindowActive(begin));
        // An access key clicks its button after a short visible press.
        QTest::keyClick(begin, Qt::Key_T, Qt::AltModifier);
        // Polls while events run, because the switch comes after the key press has returned.
        QTRY_COMPARE(suite.CurrentWindow()->objectName(), QStringLiteral("Secure"));
        QWidget* secure = suite.CurrentWindow();
        QVERIFY(QTest::qWaitForWindowActive(secure));
        QTest::keyClick(secure, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(suite.CurrentWindow()->objectName(), QStringLiteral("Generate"));
        QWidget* generate = suite.CurrentWindow();
        QVERIFY(QTest::qWaitForWindowActive(generate));
        QTest::keyClick(generate, Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(suite.CurrentWindow()->objectName(), QStringLiteral("Secure"));
        // Carries out pending deleteLater() calls while the suite still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ShowMessageBox blocks until the box is closed, so the reading is queued first and runs
    // inside the box's own event loop. The lambda fills the locals, then closes the box, and the
    // comparisons follow once the call has returned.
    void messageBoxExposesTitleAndText() {
        QString name;
        QString text;
        // Starts as a role the box can't match, so the comparison fails if the lambda returns
        // early.
        QAccessible::Role role = QAccessible::NoRole;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            // A failure here leaves the lambda alone, not the test method around it.
            QVERIFY(box != nullptr);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
            role = iface->role();
            name = iface->text(QAccessible::Name);
            // The text counts whether it is exposed as the description or as the value, hence the
            // joined string and the contains() below.
            text = iface->text(QAccessible::Description) + iface->text(QAccessible::Value);
            // Without this click the box would stay open and ShowMessageBox wouldn't return.
            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
        ShowMessageBox(nullptr, "Some text.", MessageBoxButtons::OkOnly, "A title");
        QCOMPARE(role, QAccessible::AlertMessage);
        QCOMPARE(name, QStringLiteral("A title"));
        QVERIFY2(text.contains(QStringLiteral("Some text.")), qPrintable(text));
    }
};

} // namespace vaskerel

// The .moc include has to stay below the class: Q_OBJECT is used in a .cpp file, so the generated
// code needs the full class definition before it.
VASKEREL_WINDOW_TEST_MAIN(vaskerel::AccessibilityTest)
#include "accessibility_test.moc"
