// SPDX-License-Identifier: MIT

#include "app/suite.h"
#include "support/sanitizers.h"
#include "support/window_test_main.h"

#include <QApplication>
#include <QPalette>
#include <QtTest>
#include <malloc.h>

namespace vaskerel {

namespace {

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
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
};

} // namespace vaskerel

VASKEREL_WINDOW_TEST_MAIN(vaskerel::MemoryTest)
#include "memory_test.moc"
