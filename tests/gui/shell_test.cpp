// SPDX-License-Identifier: MIT

#include "app/shell.h"
#include "shell/begin.h"
#include "shell/centring.h"
#include "shell/clipboard.h"
#include "shell/messagebox.h"
#include "shell/messageboxdialog.h"
#include "shell/twips.h"
#include "support/scripted_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace vaskerel {

namespace {

// Deletes the windows that switching handed to deleteLater.
void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int VisibleWindows() {
    int visible = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        visible += w->isVisible() ? 1 : 0;
    return visible;
}

QPushButton* Button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

class ShellTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        FlushDeletes();
        QCOMPARE(VisibleWindows(), 0);
    }

    void startsOnTheMenuWithItsDesign() {
        Shell shell;
        shell.Start();
        FormWindow* begin = shell.CurrentWindow();
        QVERIFY(begin != nullptr);
        QCOMPARE(begin->objectName(), QStringLiteral("Begin"));
        QCOMPARE(begin->windowTitle(), QStringLiteral("Vaskerel 1.0"));
        QCOMPARE(begin->size(), QSize(260, 105));
        QCOMPARE(begin->minimumSize(), begin->maximumSize());
        QVERIFY(!(begin->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(begin->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(begin->windowFlags() & Qt::WindowCloseButtonHint);
        const QList<QSize> iconSizes = begin->windowIcon().availableSizes();
        for (int side : {16, 32, 48, 128, 256})
            QVERIFY2(iconSizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
        QVERIFY(QTest::qWaitForWindowExposed(begin));

        struct Expected {
            const char* name;
            QString caption;
            QRect place;
        };
        const Expected buttons[] = {
            {"CommandOpenGenerate", QStringLiteral("&Ostrevan 2.0"), QRect(8, 8, 241, 25)},
            {"CommandOpenSecure", QStringLiteral("&Tresmolin 2.0"), QRect(8, 40, 241, 25)},
            {"CommandExit", QStringLiteral("&Exit Vaskerel 1.0"), QRect(8, 72, 241, 25)},
        };
        QWidget* previous = nullptr;
        for (const Expected& e : buttons) {
            QPushButton* button = Button(begin, e.name);
            QVERIFY2(button != nullptr, e.name);
            QCOMPARE(button->text(), e.caption);
            QCOMPARE(button->geometry(), e.place);
            QVERIFY(button->isEnabled());
            QVERIFY(!button->isDefault());
            if (previous != nullptr)
                QCOMPARE(previous->nextInFocusChain(), button);
            previous = button;
        }
        QTRY_COMPARE(QApplication::focusWidget(), Button(begin, "CommandOpenGenerate"));
        QCOMPARE(VisibleWindows(), 1);
    }

    void centresTheOuterFrameOnTheScreen() {
        Shell shell;
        shell.Start();
        FormWindow* begin = shell.CurrentWindow();
        QVERIFY(QTest::qWaitForWindowExposed(begin));
        const QRect screen = begin->screen()->geometry();
        const QRect frame = begin->frameGeometry();
        const WindowPosition expected =
            CentredPosition(PixelsToTwips(screen.width()), PixelsToTwips(screen.height()),
                            PixelsToTwips(frame.width()), PixelsToTwips(frame.height()));
        QCOMPARE(frame.topLeft(), screen.topLeft() + QPoint(TwipsToPixels(expected.left),
                                                            TwipsToPixels(expected.top)));
    }

    void paintsTheBandedBackdrop() {
        Shell shell;
        shell.Start();
        const QImage image = shell.CurrentWindow()->grab().toImage();
        QCOMPARE(image.size(), QSize(260, 105));
        const int x = 255; // right of the buttons
        for (int y = 0; y <= 54; ++y)
            QCOMPARE(image.pixelColor(x, y), QColor(255, 55, 255));
        QCOMPARE(image.pixelColor(x, 55), QColor(255, 55, 250));
        QCOMPARE(image.pixelColor(x, 104), QColor(255, 55, 0));
        for (int y = 55; y < 104; ++y) // blue falls row by row
            QVERIFY(image.pixelColor(x, y + 1).blue() < image.pixelColor(x, y).blue());
        QCOMPARE(image.pixelColor(0, 104), QColor(255, 55, 0)); // bands reach the left edge
    }

    void toolWindowsOpenWithTheirDesign_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client");
        QTest::newRow("generator") << "CommandOpenGenerate"
                                   << "Generate"
                                   << "Ostrevan 2.0" << QSize(467, 190);
        QTest::newRow("securer") << "CommandOpenSecure"
                                 << "Secure"
                                 << "Tresmolin 2.0" << QSize(489, 300);
    }
    void toolWindowsOpenWithTheirDesign() {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        Shell shell;
        shell.Start();
        QPointer<FormWindow> begin = shell.CurrentWindow();
        QTest::mouseClick(Button(begin, button.toLatin1().constData()), Qt::LeftButton);
        FormWindow* tool = shell.CurrentWindow();
        QVERIFY(tool != begin);
        QCOMPARE(tool->objectName(), name);
        QCOMPARE(tool->windowTitle(), caption);
        QCOMPARE(tool->size(), client);
        QCOMPARE(tool->minimumSize(), tool->maximumSize());
        QVERIFY(tool->isVisible());
        QVERIFY(!begin->isVisible());
        FlushDeletes();
        QVERIFY(begin.isNull());
        QCOMPARE(VisibleWindows(), 1);

        const QImage image = tool->grab().toImage();
        QCOMPARE(image.size(), client);
        const int x = client.width() - 1;
        QCOMPARE(image.pixelColor(x, 0), QColor(255, 55, 255));
        QCOMPARE(image.pixelColor(x, client.height() - 1), QColor(255, 55, 0));
    }

    void switchingManyTimesKeepsOneWindow() {
        Shell shell;
        shell.Start();
        for (int i = 1; i <= 300; ++i) {
            shell.SwitchTo(i % 2 ? WindowId::Generate : WindowId::Secure);
            FlushDeletes();
        }
        QCOMPARE(shell.CurrentWindow()->objectName(), QStringLiteral("Secure"));
        QCOMPARE(QApplication::topLevelWidgets().size(), 1);
        QCOMPARE(VisibleWindows(), 1);
    }

    void exitEndsTheProgramAtOnce() {
        Shell shell;
        QSignalSpy ended(&shell, &Shell::ended);
        shell.Start();
        shell.SwitchTo(WindowId::Generate);
        shell.SwitchTo(WindowId::Secure);
        shell.SwitchTo(WindowId::Generate);
        FormWindow* window = shell.CurrentWindow();
        Q_EMIT window->exitRequested(); // what every exit button does
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toInt(), 0);
        QVERIFY(shell.CurrentWindow() == nullptr);
        QCOMPARE(VisibleWindows(), 0);
    }

    void menuExitButtonEndsTheProgram() {
        Shell shell;
        QSignalSpy ended(&shell, &Shell::ended);
        shell.Start();
        QTest::mouseClick(Button(shell.CurrentWindow(), "CommandExit"), Qt::LeftButton);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(VisibleWindows(), 0);
    }

    void closeBoxEndsTheProgram_data() {
        QTest::addColumn<int>("switches");
        QTest::newRow("menu") << 0;
        QTest::newRow("after switches") << 3;
    }
    void closeBoxEndsTheProgram() {
        QFETCH(int, switches);
        Shell shell;
        QSignalSpy ended(&shell, &Shell::ended);
        shell.Start();
        for (int i = 0; i < switches; ++i)
            shell.SwitchTo(i % 2 ? WindowId::Secure : WindowId::Generate);
        QVERIFY(shell.CurrentWindow()->close());
        QCOMPARE(ended.count(), 1);
        QCOMPARE(VisibleWindows(), 0);
    }

    void clipboardCopyReplacesEverything() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        clipboard->setImage(picture);
        QVERIFY(clipboard->mimeData()->hasImage());

        CopyToClipboard(QStringLiteral("abc"), ClipboardText::Plain);
        QCOMPARE(clipboard->text(), QStringLiteral("abc"));
        QVERIFY(!clipboard->mimeData()->hasImage());
        QVERIFY(!clipboard->mimeData()->hasFormat(QStringLiteral("x-kde-passwordManagerHint")));

        CopyToClipboard(QStringLiteral("p@ss"), ClipboardText::Secret);
        QCOMPARE(clipboard->text(), QStringLiteral("p@ss"));
        QCOMPARE(clipboard->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
                 QByteArray("secret"));
    }

    // The real message box, driven by a timer so the test never waits on it.
    void realMessageBoxShowsTheButtonsItsValueNames_data() {
        QTest::addColumn<MessageBoxButtons>("buttons");
        QTest::addColumn<QString>("press"); // the default button, "No" or "Escape"
        QTest::addColumn<MessageBoxAnswer>("answer");
        QTest::newRow("ok") << MessageBoxButtons::OkOnly << QString() << MessageBoxAnswer::Ok;
        QTest::newRow("yes") << MessageBoxButtons::YesNoQuestion << QString()
                             << MessageBoxAnswer::Yes;
        QTest::newRow("no") << MessageBoxButtons::YesNoQuestion << QStringLiteral("No")
                            << MessageBoxAnswer::No;
        QTest::newRow("escape") << MessageBoxButtons::YesNoQuestion << QStringLiteral("Escape")
                                << MessageBoxAnswer::No;
    }
    void realMessageBoxShowsTheButtonsItsValueNames() {
        QFETCH(MessageBoxButtons, buttons);
        QFETCH(QString, press);
        QFETCH(MessageBoxAnswer, answer);
        QString seenTitle;
        QString seenText;
        QMessageBox::Icon seenIcon = QMessageBox::Warning;
        QList<QMessageBox::StandardButton> seenButtons;
        QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenIcon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seenButtons.append(box->standardButton(b));
            seenDefault = box->standardButton(box->defaultButton());
            if (press == QLatin1String("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::mouseClick(box->button(press.isEmpty() ? seenDefault : QMessageBox::No),
                                  Qt::LeftButton);
        });
        const MessageBoxAnswer got =
            ShowMessageBox(nullptr, "line one\nline two", buttons, "Title");
        QCOMPARE(got, answer);
        QCOMPARE(seenTitle, QStringLiteral("Title"));
        QCOMPARE(seenText, QStringLiteral("line one\nline two"));
        if (buttons == MessageBoxButtons::OkOnly) {
            QCOMPARE(seenIcon, QMessageBox::NoIcon);
            QCOMPARE(seenButtons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
            QCOMPARE(seenDefault, QMessageBox::Ok);
        } else {
            QCOMPARE(seenIcon, QMessageBox::Question);
            QCOMPARE(seenButtons.size(), 2);
            QVERIFY(seenButtons.contains(QMessageBox::Yes));
            QVERIFY(seenButtons.contains(QMessageBox::No));
            QCOMPARE(seenDefault, QMessageBox::Yes);
        }
    }
};

} // namespace vaskerel

QTEST_MAIN(vaskerel::ShellTest)
#include "shell_test.moc"
