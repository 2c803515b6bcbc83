// SPDX-License-Identifier: MIT
//
// The tool windows as a keyboard user and a screen reader meet them: where
// the focus goes after an action that disables its own button, the arrow keys
// of the side options, Enter on buttons, the descriptions, and what the
// windows say after an action. Everything a screen reader would hear is
// taken from the accessibility events the windows raise.

#include "app/suite.h"
#include "gui/generate.h"
#include "gui/secure.h"
#include "support/controls.h"
#include "support/scripted_message_box.h"
#include "support/window_test_main.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <algorithm>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

using vaskerel::testing::Control;
using vaskerel::testing::ScriptedMessageBox;

namespace vaskerel {

namespace {

// What assistive technology was told, in order.
struct Heard {
    QAccessible::Event type;
    QPointer<QObject> object;
    QAccessible::Role role;
    QString name;
};

// Records every accessibility event while it lives. The offscreen platform
// has no screen reader to switch accessibility on, so the listener does.
class Listener {
public:
    Listener() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        Events().clear();
        QAccessible::installUpdateHandler(&Record);
    }
    ~Listener() {
        QAccessible::installUpdateHandler(nullptr);
        Events().clear();
    }
    Q_DISABLE_COPY_MOVE(Listener)

    void Clear() { Events().clear(); }

    // The names of the notices shown, which a screen reader speaks.
    QStringList Announcements() const {
        QStringList said;
        for (const Heard& heard : Events())
            if (heard.type == QAccessible::ObjectShow && heard.role == QAccessible::Notification)
                said << heard.name;
        return said;
    }
    // Every object that a focus event named.
    std::vector<QObject*> Focused() const {
        std::vector<QObject*> focused;
        for (const Heard& heard : Events())
            if (heard.type == QAccessible::Focus)
                focused.push_back(heard.object.data());
        return focused;
    }
    bool Raised(QAccessible::Event type, const QObject* object) const {
        return std::any_of(Events().begin(), Events().end(), [&](const Heard& heard) {
            return heard.type == type && heard.object == object;
        });
    }
    bool WasFocused(const QObject* object) const {
        const std::vector<QObject*> focused = Focused();
        return std::find(focused.begin(), focused.end(), object) != focused.end();
    }
    // Whether the last focus event came before the first announcement: the
    // screen reader names the control, then says the result.
    bool FocusBeforeAnnouncement() const {
        int lastFocus = -1;
        int firstAnnouncement = -1;
        for (int i = 0; i < static_cast<int>(Events().size()); ++i) {
            const Heard& heard = Events()[static_cast<std::size_t>(i)];
            if (heard.type == QAccessible::Focus)
                lastFocus = i;
            else if (heard.type == QAccessible::ObjectShow &&
                     heard.role == QAccessible::Notification && firstAnnouncement < 0)
                firstAnnouncement = i;
        }
        return firstAnnouncement > lastFocus;
    }

private:
    static std::vector<Heard>& Events() {
        static std::vector<Heard> events;
        return events;
    }
    static void Record(QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        Events().push_back(Heard{event->type(), event->object(),
                                 iface ? iface->role() : QAccessible::NoRole,
                                 iface ? iface->text(QAccessible::Name) : QString()});
    }
};

void Activate(QWidget* window) {
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Presses a key on the focused control, as the keyboard does.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    QTest::keyClick(focused, key, modifiers);
}

// The key columns of a table of presses.
void AddKeyColumns() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
}

struct GenerateWindow {
    Generate window;
    ScriptedMessageBox messages;
    GenerateWindow() {
        window.SetMessageBox(messages.Operation());
        OpenWindow(window);
    }
    QPushButton* Button(const char* name) { return Control<QPushButton>(&window, name); }
    QLineEdit* Box(const char* name) { return Control<QLineEdit>(&window, name); }
};

struct SecureWindow {
    Secure window;
    ScriptedMessageBox messages;
    explicit SecureWindow(std::deque<MessageBoxAnswer> answers = {})
        : messages(std::move(answers)) {
        window.SetMessageBox(messages.Operation());
        OpenWindow(window);
    }
    QPushButton* Button(const char* name) { return Control<QPushButton>(&window, name); }
    QLineEdit* Box(const char* name) { return Control<QLineEdit>(&window, name); }
    QRadioButton* Option(const char* name) { return Control<QRadioButton>(&window, name); }
    // Types a password into the box and secures it from the "&Secure" button.
    void SecurePassword(const QString& password) {
        Box("Text1")->setFocus();
        QTest::keyClicks(Box("Text1"), password);
        Button("Command1")->setFocus();
        Press(Qt::Key_Space);
    }
};

} // namespace

class KeyboardAndReaderTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A run disables "&Generate Password": the focus waits, never reaching
    // the output box (whose password a screen reader would read out), and
    // comes back to the button; then the count of characters is said.
    void generationRunKeepsTheFocusOnItsButton_data() {
        AddKeyColumns();
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("said");
        QTest::newRow("Space, 12") << int(Qt::Key_Space) << int(Qt::NoModifier) << "12"
                                   << "12 characters generated";
        QTest::newRow("Return, 1") << int(Qt::Key_Return) << int(Qt::NoModifier) << "1"
                                   << "1 character generated";
        QTest::newRow("keypad Enter, 9999")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "9999"
            << "9999 characters generated";
    }
    void generationRunKeepsTheFocusOnItsButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, count);
        QFETCH(QString, said);
        GenerateWindow w;
        Activate(&w.window);
        w.Box("TextCount")->setText(count);
        QPushButton* generate = w.Button("CommandGenerate");
        generate->setFocus();
        Listener listener;
        Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.window.OutputText().size(), count.toInt());
        QCOMPARE(QApplication::focusWidget(), generate);
        QVERIFY(!listener.WasFocused(w.Box("TextOutput")));
        QCOMPARE(listener.Announcements(), QStringList{said});
        QVERIFY(listener.FocusBeforeAnnouncement());
    }

    // "Clear &Text" disables itself: the focus goes to "&Generate Password",
    // the next step, whose next press makes a new password; while the count
    // box is empty, to the count box.
    void clearTextGoesToTheNextStep_data() {
        AddKeyColumns();
        QTest::addColumn<bool>("countEmpty");
        QTest::addColumn<QString>("focusedAfter");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false
                               << "CommandGenerate";
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false
                                << "CommandGenerate";
        QTest::newRow("Space, no count")
            << int(Qt::Key_Space) << int(Qt::NoModifier) << true << "TextCount";
    }
    void clearTextGoesToTheNextStep() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, countEmpty);
        QFETCH(QString, focusedAfter);
        GenerateWindow w;
        Activate(&w.window);
        w.Box("TextCount")->setText(QStringLiteral("20"));
        w.Button("CommandGenerate")->click();
        if (countEmpty)
            w.Box("TextCount")->clear();
        w.Button("CommandClearText")->setFocus();
        Listener listener;
        Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(w.window.OutputText().isEmpty());
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->objectName(), focusedAfter);
        QVERIFY(!listener.WasFocused(w.Box("TextOutput")));
        QCOMPARE(listener.Announcements(), QStringList{QStringLiteral("Cleared")});
        QVERIFY(listener.FocusBeforeAnnouncement());
    }

    // "&Clear all text" disables itself and the buttons after it up to
    // "&Ostrevan 2.0", which would leave the window: the focus goes to the
    // password box, and a second press types a space there.
    void clearAllGoesToThePasswordBox_data() {
        AddKeyColumns();
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void clearAllGoesToThePasswordBox() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Suite suite;
        suite.Start();
        suite.SwitchTo(WindowId::Secure);
        auto* window = suite.CurrentWindow();
        Activate(window);
        auto* password = Control<QLineEdit>(window, "Text1");
        QTest::keyClicks(password, QStringLiteral("abc"));
        Control<QPushButton>(window, "Command1")->click();
        Control<QPushButton>(window, "CommandClearAll")->setFocus();
        Listener listener;
        Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(password->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), password);
        QVERIFY(!listener.WasFocused(Control<QPushButton>(window, "Command3")));
        // Orca would take a caret move in the box, read once the box has the
        // focus, for the focus arriving there, and then not name the box.
        QVERIFY(!listener.Raised(QAccessible::TextCaretMoved, password));
        QCOMPARE(listener.Announcements(), QStringList{QStringLiteral("Cleared")});
        QVERIFY(listener.FocusBeforeAnnouncement());

        Press(Qt::Key_Space);
        QCOMPARE(suite.CurrentWindow(), window);
        QCOMPARE(password->text(), QStringLiteral(" "));
    }

    // A run empties the suggestion and so disables its "&Copy": a user there
    // who secures again with Alt+S finds the focus back on the button, or,
    // after a No at the run's question left it disabled, in the password box.
    void securingRunKeepsTheFocusWhereTheUserIs() {
        SecureWindow w({MessageBoxAnswer::Yes, MessageBoxAnswer::Yes, MessageBoxAnswer::No});
        Activate(&w.window);
        w.SecurePassword(QStringLiteral("pass1"));
        QPushButton* copy = w.Button("Command5");
        QVERIFY(copy->isEnabled());
        copy->setFocus();

        Listener listener;
        QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(listener.Announcements(), QStringList{QStringLiteral("Password secured")});
        QCOMPARE(QApplication::focusWidget(), copy);
        QVERIFY(!listener.WasFocused(w.Button("CommandClearAll")));

        listener.Clear();
        QTest::keyClick(&w.window, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(listener.Announcements(), QStringList{QStringLiteral("Password not secured")});
        QVERIFY(!copy->isEnabled());
        QCOMPARE(QApplication::focusWidget(), w.Box("Text1"));
        QVERIFY(!listener.WasFocused(w.Button("Command3")));
    }

    // Each copy says so, and never what it copied.
    void copiesSayCopied() {
        GenerateWindow g;
        Activate(&g.window);
        g.Box("TextCount")->setText(QStringLiteral("15"));
        g.Button("CommandGenerate")->click();
        for (const char* name : {"CommandCopyOutput", "CommandCopyCount"}) {
            Listener listener;
            g.Button(name)->setFocus();
            Press(Qt::Key_Space);
            QCOMPARE(listener.Announcements(), QStringList{QStringLiteral("Copied")});
            QCOMPARE(QApplication::focusWidget(), g.Button(name));
        }

        SecureWindow s;
        Activate(&s.window);
        s.SecurePassword(QStringLiteral("secret"));
        for (const char* name : {"Command4", "Command5", "CommandCopyReport"}) {
            Listener listener;
            s.Button(name)->setFocus();
            Press(Qt::Key_Return);
            QCOMPARE(listener.Announcements(), QStringList{QStringLiteral("Copied")});
        }
    }

    // What an action said is said once: the actions after it that say
    // nothing (a message box shown and closed, a button that only opens
    // one) leave the notice as it was.
    void anAnnouncementIsSaidOnce() {
        GenerateWindow w;
        Activate(&w.window);
        Listener listener;
        w.Button("CommandCopyCount")->setFocus();
        Press(Qt::Key_Space);
        QCOMPARE(listener.Announcements(), QStringList{QStringLiteral("Copied")});
        w.Button("CommandAbout")->setFocus();
        Press(Qt::Key_Space);
        QCOMPARE(w.messages.Shown().size(), std::size_t{1});
        Press(Qt::Key_Space);
        QCOMPARE(w.messages.Shown().size(), std::size_t{2});
        QCOMPARE(listener.Announcements(), QStringList{QStringLiteral("Copied")});
        QCOMPARE(w.window.LastAnnouncement(), QStringLiteral("Copied"));
    }

    // The notice a screen reader speaks sits in a status line, which makes
    // Orca say it without its role, and neither takes the focus or the mouse.
    void announcementsAreNoticesInAStatusLine() {
        SecureWindow w;
        Activate(&w.window);
        w.SecurePassword(QStringLiteral("hunter"));
        QCOMPARE(w.window.LastAnnouncement(), QStringLiteral("Password secured"));
        auto* notice = w.window.findChild<QWidget*>(QStringLiteral("StatusNotice"));
        QVERIFY(notice != nullptr);
        QVERIFY(notice->isVisible());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(notice);
        QCOMPARE(iface->role(), QAccessible::Notification);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Password secured"));
        QCOMPARE(iface->parent()->role(), QAccessible::StatusBar);
        QVERIFY(iface->parent()->parent()->object() == &w.window);
        for (QWidget* part : {notice, notice->parentWidget()}) {
            QCOMPARE(part->focusPolicy(), Qt::NoFocus);
            QVERIFY(part->testAttribute(Qt::WA_TransparentForMouseEvents));
            QVERIFY(part->width() * part->height() <= 1);
        }
    }

    // All four arrows move through the side options and select, wrapping.
    void arrowKeysMoveThroughTheSideOptions_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("Left, Right") << "OptionLeft" << int(Qt::Key_Right) << "OptionRight";
        QTest::newRow("Left, Down") << "OptionLeft" << int(Qt::Key_Down) << "OptionRight";
        QTest::newRow("Right, Left") << "OptionRight" << int(Qt::Key_Left) << "OptionLeft";
        QTest::newRow("Right, Up") << "OptionRight" << int(Qt::Key_Up) << "OptionLeft";
        QTest::newRow("Right, Down") << "OptionRight" << int(Qt::Key_Down) << "OptionBoth";
        QTest::newRow("Both, Right wraps") << "OptionBoth" << int(Qt::Key_Right) << "OptionLeft";
        QTest::newRow("Both, Down wraps") << "OptionBoth" << int(Qt::Key_Down) << "OptionLeft";
        QTest::newRow("Left, Left wraps") << "OptionLeft" << int(Qt::Key_Left) << "OptionBoth";
        QTest::newRow("Left, Up wraps") << "OptionLeft" << int(Qt::Key_Up) << "OptionBoth";
    }
    void arrowKeysMoveThroughTheSideOptions() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        SecureWindow w;
        Activate(&w.window);
        auto* start = Control<QRadioButton>(&w.window, qPrintable(from));
        auto* target = Control<QRadioButton>(&w.window, qPrintable(to));
        start->click();
        start->setFocus();
        Listener listener;
        Press(Qt::Key(key));
        QVERIFY(target->isChecked());
        QVERIFY(!start->isChecked());
        QCOMPARE(QApplication::focusWidget(), target);
        QVERIFY(listener.WasFocused(target));
        // Tab enters the group at the selected option alone.
        QCOMPARE(target->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(start->focusPolicy(), Qt::ClickFocus);
    }

    // Enter presses a button once however long it is held.
    void aHeldEnterPressesOnce() {
        GenerateWindow w;
        Activate(&w.window);
        QPushButton* about = w.Button("CommandAbout");
        about->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(about, &press);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(about, &repeat);
        }
        QCOMPARE(w.messages.Shown().size(), std::size_t{1});
        // Shift+Enter is not a press.
        QTest::keyClick(about, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w.messages.Shown().size(), std::size_t{1});
    }

    // The explanation describes the securer window; the count box tells the
    // counts it takes; the counter says what it counts.
    void descriptions() {
        SecureWindow s;
        QAccessibleInterface* secure = QAccessible::queryAccessibleInterface(&s.window);
        QCOMPARE(secure->text(QAccessible::Description),
                 Control<QLabel>(&s.window, "Label3")->text());
        QVERIFY(secure->text(QAccessible::Description).startsWith(QStringLiteral("When securing")));

        GenerateWindow g;
        QAccessibleInterface* count = QAccessible::queryAccessibleInterface(g.Box("TextCount"));
        QCOMPARE(count->text(QAccessible::Name),
                 QStringLiteral("Number of Character to Generate:"));
        QCOMPARE(count->text(QAccessible::Description), QStringLiteral("1 to 9999"));
        QAccessibleInterface* counter =
            QAccessible::queryAccessibleInterface(g.Button("CommandCounter"));
        QCOMPARE(counter->text(QAccessible::Name), QStringLiteral("Characters generated"));
    }
};

} // namespace vaskerel

VASKEREL_WINDOW_TEST_MAIN(vaskerel::KeyboardAndReaderTest)
#include "keyboard_and_reader_test.moc"
