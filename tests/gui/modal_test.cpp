// SPDX-License-Identifier: MIT

#include "app/suite.h"
#include "gui/formwindow.h"
#include "support/controls.h"
#include "support/window_test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace vaskerel {

using testing::Control;

namespace {

// What a timer saw of the real message box it closed.
struct SeenBox {
    bool shown = false;
    QString title;
    QString windowAtClose; // the suite's window while the box was still open
};

// Closes the real message box 400 ms from now, well after any access key's
// delayed click (100 ms) has fired inside the box's event loop.
void CloseTheBoxLater(const Suite& suite, SeenBox& seen, QMessageBox::StandardButton press) {
    QTimer::singleShot(400, [&suite, &seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.windowAtClose =
            suite.CurrentWindow() ? suite.CurrentWindow()->objectName() : QStringLiteral("none");
        box->button(press)->click();
    });
}

FormWindow* OpenActive(Suite& suite, WindowId id) {
    suite.SwitchTo(id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormWindow* window = suite.CurrentWindow();
    if (!QTest::qWaitForWindowActive(window))
        qFatal("window not active");
    return window;
}

} // namespace

// Two access keys pressed in quick succession: the first opens a real
// message box, the second's delayed click fires while the box is open. The
// click behind the box must not act, the window must survive with what the
// user had in it, and the program must not crash.
class ModalTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void generatorCountMessageWithSwitchKey() {
        Suite suite;
        suite.Start();
        QPointer<FormWindow> window = OpenActive(suite, WindowId::Generate);
        auto* count = Control<QLineEdit>(window, "TextCount");
        auto* output = Control<QLineEdit>(window, "TextOutput");
        // With the output empty "Clear &Text" is disabled, so Alt+T belongs
        // to "&Tresmolin 2.0" alone.
        QVERIFY(!Control<QPushButton>(window, "CommandClearText")->isEnabled());

        count->setFocus();
        SeenBox seen;
        CloseTheBoxLater(suite, seen, QMessageBox::Ok);
        QTest::keyClick(window, Qt::Key_T, Qt::AltModifier); // "&Tresmolin 2.0", 100 ms later
        QTest::keyClick(count, Qt::Key_X);                   // the letters message, at once
        QTest::qWait(200);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Error Control"));
        QCOMPARE(seen.windowAtClose, QStringLiteral("Generate"));
        QVERIFY(!window.isNull());
        QCOMPARE(suite.CurrentWindow(), window.data());
        QVERIFY(output->text().isEmpty());
        QCOMPARE(count->text(), QStringLiteral("1"));
        // The window still works: its buttons act again once the box is gone.
        QTest::mouseClick(Control<QPushButton>(window, "CommandOpenSecure"), Qt::LeftButton);
        QCOMPARE(suite.CurrentWindow()->objectName(), QStringLiteral("Secure"));
    }

    void securerBoxesWithSwitchKey_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("firstKey");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("press");
        QTest::newRow("about") << QString() << int(Qt::Key_A)
                               << QStringLiteral("About Tresmolin 2.0") << int(QMessageBox::Ok);
        QTest::newRow("question, yes") << QStringLiteral("pass1") << int(Qt::Key_S)
                                       << QStringLiteral("Tresmolin") << int(QMessageBox::Yes);
    }
    void securerBoxesWithSwitchKey() {
        QFETCH(QString, password);
        QFETCH(int, firstKey);
        QFETCH(QString, title);
        QFETCH(int, press);
        Suite suite;
        suite.Start();
        QPointer<FormWindow> window = OpenActive(suite, WindowId::Secure);
        auto* text1 = Control<QLineEdit>(window, "Text1");
        auto* text2 = Control<QLineEdit>(window, "Text2");
        QTest::keyClicks(text1, password);

        SeenBox seen;
        CloseTheBoxLater(suite, seen, QMessageBox::StandardButton(press));
        QTest::keyClick(window, Qt::Key(firstKey), Qt::AltModifier);
        QTest::keyClick(window, Qt::Key_O, Qt::AltModifier); // "&Ostrevan 2.0"
        QTRY_VERIFY(seen.shown);
        QTest::qWait(200);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(seen.title, title);
        QCOMPARE(seen.windowAtClose, QStringLiteral("Secure"));
        QVERIFY(!window.isNull());
        QCOMPARE(suite.CurrentWindow(), window.data());
        QCOMPARE(text1->text(), password);
        if (!password.isEmpty()) {
            // Yes: the run went on after the box and the report followed.
            QCOMPARE(text2->text().size(), password.size() + 6);
            QVERIFY(text2->text().mid(3).startsWith(password));
            QVERIFY(!Control<QTextEdit>(window, "RichTextReport")->toPlainText().isEmpty());
        }
    }

    // Closing the window by its close box while one of its message boxes is
    // open ends the program; the window goes away only after the box and
    // the handler that opened it have returned.
    void closingUnderABoxWaitsForTheHandler() {
        Suite suite;
        suite.Start();
        QPointer<FormWindow> window = OpenActive(suite, WindowId::Secure);
        QPointer<QWidget> boxSeen;
        bool aliveWhileBoxOpen = false;
        QTimer::singleShot(100, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            boxSeen = box;
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveWhileBoxOpen = !window.isNull() && !boxSeen.isNull();
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(Control<QPushButton>(window, "Command7"), Qt::LeftButton);
        QVERIFY(aliveWhileBoxOpen);
        QVERIFY(suite.CurrentWindow() == nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QVERIFY(boxSeen.isNull());
    }
};

} // namespace vaskerel

VASKEREL_WINDOW_TEST_MAIN(vaskerel::ModalTest)
#include "modal_test.moc"
