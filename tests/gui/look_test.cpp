// SPDX-License-Identifier: MIT

#include "app/suite.h"
#include "gui/messageboxdialog.h"
#include "support/window_test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QTimer>
#include <QtTest>
#include <algorithm>

namespace vaskerel {

namespace {

// A dark desktop palette, roughly what dark themes set.
QPalette DarkPalette() {
    QPalette dark(QColor(53, 53, 53), QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::Highlight, QColor(200, 120, 0));
    dark.setColor(QPalette::ToolTipBase, Qt::black);
    return dark;
}

QFont LargeFont() {
    QFont large(QStringLiteral("DejaVu Serif"), 14);
    large.setItalic(true);
    return large;
}

// A window opened by the suite, with some text in its boxes so that text
// colours and fonts show, grabbed after it has been painted.
QImage GrabWindow(WindowId id) {
    Suite suite;
    suite.Start();
    if (id != WindowId::Begin)
        suite.SwitchTo(id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormWindow* window = suite.CurrentWindow();
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (!box->isReadOnly())
            box->setText(QStringLiteral("42"));
    }
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("window not exposed");
    return window->grab().toImage();
}

// The real Yes/No message box, grabbed while it is open.
QImage GrabMessageBox() {
    QImage image;
    QTimer::singleShot(0, [&image] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        image = box->grab().toImage();
        box->button(QMessageBox::No)->click();
    });
    ShowMessageBox(nullptr, "Is this the same?\nSecond line.", MessageBoxButtons::YesNoQuestion,
                   "Question");
    return image;
}

void UseDesktop(const QPalette& palette, const QFont& font) {
    QApplication::setPalette(palette);
    QApplication::setFont(font);
}

} // namespace

// The windows and their message boxes look as designed whatever palette and
// font the desktop gives the application.
class LookTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        UseDesktop(m_defaultPalette, m_defaultFont);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void samePixelsUnderADarkLargeDesktop_data() {
        QTest::addColumn<int>("window"); // -1: the message box
        QTest::newRow("Begin") << int(WindowId::Begin);
        QTest::newRow("Generate") << int(WindowId::Generate);
        QTest::newRow("Secure") << int(WindowId::Secure);
        QTest::newRow("message box") << -1;
    }
    void samePixelsUnderADarkLargeDesktop() {
        QFETCH(int, window);
        auto grab = [window] {
            return window < 0 ? GrabMessageBox() : GrabWindow(WindowId(window));
        };
        const QImage designed = grab();
        QVERIFY(!designed.isNull());

        UseDesktop(DarkPalette(), LargeFont());
        const QImage underDesktop = grab();
        QCOMPARE(underDesktop.size(), designed.size());
        QVERIFY(underDesktop == designed);
    }

    // Controls share palettes of equal colours while they are drawn; each is
    // still drawn in its own state.
    void enabledAndDisabledButtonsStayApart() {
        Suite suite;
        suite.Start();
        suite.SwitchTo(WindowId::Secure);
        FormWindow* window = suite.CurrentWindow();
        QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("Text1")),
                         QStringLiteral("pass1"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage image = window->grab().toImage();
        auto darkest = [&](const char* name) {
            const auto* button = window->findChild<QWidget*>(QString::fromLatin1(name));
            const QRect area = button->geometry().adjusted(4, 4, -4, -4);
            int lightness = 255;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    lightness = std::min(lightness, image.pixelColor(x, y).lightness());
            return lightness;
        };
        // "&Secure" is enabled, the suggestion's "&Copy" (Command5) is not.
        QVERIFY(window->findChild<QWidget*>(QStringLiteral("Command1"))->isEnabled());
        QVERIFY(!window->findChild<QWidget*>(QStringLiteral("Command5"))->isEnabled());
        QCOMPARE_LT(darkest("Command1"), 64);
        QCOMPARE_GT(darkest("Command5"), 150);
    }

private:
    QPalette m_defaultPalette = QApplication::palette();
    QFont m_defaultFont = QApplication::font();
};

} // namespace vaskerel

VASKEREL_WINDOW_TEST_MAIN(vaskerel::LookTest)
#include "look_test.moc"
