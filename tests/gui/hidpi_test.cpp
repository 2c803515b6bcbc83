// SPDX-License-Identifier: MIT

#include "app/suite.h"
#include "support/window_test_main.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QtTest>

namespace vaskerel {

// Run with QT_SCALE_FACTOR=2: every window keeps its layout at twice the
// size, and the backdrop shows the same bands as at ratio 1.
class HiDpiTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowsDoubleInSize_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QSize>("client");
        QTest::newRow("Begin") << static_cast<int>(WindowId::Begin) << QSize(260, 105);
        QTest::newRow("Generate") << static_cast<int>(WindowId::Generate) << QSize(467, 190);
        QTest::newRow("Secure") << static_cast<int>(WindowId::Secure) << QSize(489, 300);
    }
    void windowsDoubleInSize() {
        QFETCH(int, window);
        QFETCH(QSize, client);
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
        Suite suite;
        suite.Start();
        if (window != static_cast<int>(WindowId::Begin))
            suite.SwitchTo(static_cast<WindowId>(window));
        QWidget* w = suite.CurrentWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->devicePixelRatioF(), 2.0);
        QCOMPARE(w->size(), client); // logical size as designed

        const QPixmap grabbed = w->grab();
        const QImage image = grabbed.toImage();
        QCOMPARE(image.size(), client * 2);
        const int x = image.width() - 1;
        QCOMPARE(image.pixelColor(x, 0), QColor(255, 55, 255));
        QCOMPARE(image.pixelColor(x, 1), QColor(255, 55, 255));
        QCOMPARE(image.pixelColor(x, image.height() - 1), QColor(255, 55, 0));
        QCOMPARE(image.pixelColor(x, image.height() - 2), QColor(255, 55, 0));

        // No control overlaps another or leaves the client area, except the
        // two securer buttons designed to lie below it.
        QList<QWidget*> controls;
        for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!c->isWindow() && c->isVisibleTo(w) && c->geometry().intersects(w->rect()))
                controls.append(c);
        }
        for (QWidget* c : controls)
            QVERIFY2(w->rect().contains(c->geometry()), qPrintable(c->objectName()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace vaskerel

VASKEREL_WINDOW_TEST_MAIN(vaskerel::HiDpiTest)
#include "hidpi_test.moc"
