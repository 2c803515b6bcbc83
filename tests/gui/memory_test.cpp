// SPDX-License-Identifier: MIT

#include "app/suite.h"
#include "support/controls.h"
#include "support/heap_usage.h"
#include "support/sanitizers.h"
#include "support/window_test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPalette>
#include <QtTest>

namespace vaskerel {

namespace {

using testing::AllHeapInUse;
using testing::HeapInUse;

using testing::ResidentKiB;
using testing::TrimHeap;

// Starts the suite, opens the securer and puts the focus in its password box.
QLineEdit* OpenPasswordBox(Suite& suite) {
    suite.Start();
    suite.SwitchTo(WindowId::Secure);
    QCoreApplication::processEvents();
    auto* box = testing::Control<QLineEdit>(suite.CurrentWindow(), "Text1");
    box->setFocus();
    return box;
}

// Pastes `length` letters into the box with Ctrl+V and empties the clipboard
// again.
void PasteLetters(QLineEdit* box, int length) {
    QGuiApplication::clipboard()->setText(QString(length, QLatin1Char('w')));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->clear();
}

// Switches back and forth through the suite, deleting each unloaded window
// as the event loop would.
void Switch(Suite& suite, int times) {
    for (int i = 0; i < times; ++i) {
        suite.SwitchTo(i % 2 ? WindowId::Secure : WindowId::Generate);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

class MemoryTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A desktop palette set on the application gives every widget a palette
    // of its own; the heap must stay flat then too.
    void switchingKeepsTheHeapFlat_data() {
        QTest::addColumn<bool>("desktopPalette");
        QTest::newRow("default palette") << false;
        QTest::newRow("desktop palette") << true;
    }
    void switchingKeepsTheHeapFlat() {
#ifdef VASKEREL_ASAN
        QSKIP("the address sanitizer keeps freed memory aside");
#endif
        QFETCH(bool, desktopPalette);
        const QPalette original = QApplication::palette();
        if (desktopPalette)
            QApplication::setPalette(QPalette(QColor(53, 53, 53), QColor(30, 30, 30)));
        Suite suite;
        suite.Start();
        Switch(suite, 200);
        const std::size_t before = HeapInUse();
        Switch(suite, 2000);
        const std::size_t after = HeapInUse();
        const double growthKiB = (double(after) - double(before)) / 1024.0;
        qInfo("heap in use after 2000 switches: %+.1f KiB", growthKiB);
        QApplication::setPalette(original);
        QVERIFY2(growthKiB < 256.0, qPrintable(QString::number(growthKiB, 'f', 1)));
    }

    // Emptying the password box overwrites its undo records, and the box
    // keeps the buffer they fill. Their number follows what was pasted and
    // deleted, not the text's length once for every edit made on it: a long
    // paste and Backspaces before the final delete keep the heap as small as
    // the paste and delete alone do. Undo brings nothing back.
    void emptyingThePasswordBoxCostsWhatWasEdited_data() {
        QTest::addColumn<int>("backspaces");
        QTest::newRow("paste, delete") << 0;
        QTest::newRow("paste, 100 Backspaces, delete") << 100;
    }
    void emptyingThePasswordBoxCostsWhatWasEdited() {
#ifdef VASKEREL_ASAN
        QSKIP("the address sanitizer keeps freed memory aside");
#endif
        QFETCH(int, backspaces);
        constexpr int kLength = 100000;
        Suite suite;
        QLineEdit* box = OpenPasswordBox(suite);

        const std::size_t before = AllHeapInUse();
        PasteLetters(box, kLength);
        QCOMPARE(box->text().size(), kLength);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QVERIFY(box->text().isEmpty());
        const double bytesPerCharacter = (double(AllHeapInUse()) - double(before)) / kLength;
        qInfo("heap kept after emptying the box: %.1f bytes per character pasted",
              bytesPerCharacter);

        QVERIFY(!box->isUndoAvailable());
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(box->text().isEmpty());
        // Some 40 bytes of records a character pasted and deleted, in a
        // buffer up to twice as large as they need.
        QVERIFY2(bytesPerCharacter < 100.0, qPrintable(QString::number(bytesPerCharacter)));
    }

    // Emptying a long text out of the password box frees its records and
    // layouts, many MiB that the heap would keep resident for later blocks;
    // the box has the heap give them back to the system at once. So a trim
    // of the heap right after finds little more to give back.
    void emptyingALongPasswordGivesTheHeapBack() {
#ifdef VASKEREL_ASAN
        QSKIP("the address sanitizer keeps freed memory aside");
#endif
        constexpr int kLength = 300000;
        Suite suite;
        QLineEdit* box = OpenPasswordBox(suite);
        PasteLetters(box, kLength);
        QCOMPARE(box->text().size(), kLength);
        const long pasted = ResidentKiB();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QVERIFY(box->text().isEmpty());
        QCoreApplication::processEvents();

        const long emptied = ResidentKiB();
        TrimHeap();
        const long trimmed = ResidentKiB();
        qInfo("resident after the paste %ld KiB, after the Delete %ld KiB, after a trim %ld KiB",
              pasted, emptied, trimmed);
        QVERIFY2(emptied - trimmed < 4096, qPrintable(QString::number(emptied - trimmed)));
    }
};

} // namespace vaskerel

VASKEREL_WINDOW_TEST_MAIN(vaskerel::MemoryTest)
#include "memory_test.moc"
