// SPDX-License-Identifier: MIT

#include "shell/messageboxdialog.h"
#include "shell/shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QTimer>
#include <QtTest>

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

// A window opened by the shell, with some text in its boxes so that text
// colours and fonts show, grabbed after it has been painted.
QImage GrabWindow(WindowId id) {
    Shell shell;
    shell.Start();
    if (id != WindowId::Begin)
        shell.SwitchTo(id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormWindow* window = shell.CurrentWindow();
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
    ShowMessageBox(nullptr, "Is this the same?\nSecond line.", 36, "Question");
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

private:
    QPalette m_defaultPalette = QApplication::palette();
    QFont m_defaultFont = QApplication::font();
};

} // namespace vaskerel

QTEST_MAIN(vaskerel::LookTest)
#include "look_test.moc"
