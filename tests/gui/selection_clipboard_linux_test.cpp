// SPDX-License-Identifier: MIT

// The secret boxes on X11, where selecting text copies it to the selection
// clipboard (PRIMARY) that a middle click pastes and that clipboard managers
// read: what another program reads there, through xclip, is a secret's text
// only with the hint that asks them not to keep it. Runs on Qt's X11
// platform on an X server of its own (on_x_display.sh).
//
// Skipped on Windows: X11's selection clipboard, which Windows has not.

#include "app/suite.h"
#include "gui/formwindow.h"
#include "gui/generate.h"
#include "gui/secure.h"
#include "support/box_actions.h"
#include "support/window_test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>
#include <memory>

namespace vaskerel {

namespace {

const QString kHint = QStringLiteral("x-kde-passwordManagerHint");
const QString kPassword = QStringLiteral("Zq7keu9w"); // one word

// What another program reads from the selection clipboard as `target`
// (TARGETS: the formats offered), through xclip, with the event loop
// running so that this program can answer it. Empty when nothing is there.
QString ReadSelection(const QString& target) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                          QStringLiteral("primary"), QStringLiteral("-t"), target});
    if (!xclip.waitForStarted())
        qFatal("cannot start xclip");
    QElapsedTimer waited;
    waited.start();
    while (xclip.state() != QProcess::NotRunning && waited.elapsed() < 10000)
        QTest::qWait(10);
    if (xclip.state() != QProcess::NotRunning)
        qFatal("xclip got no answer");
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

std::unique_ptr<FormWindow> Open(const QString& window) {
    std::unique_ptr<FormWindow> opened;
    if (window == QLatin1String("Generate"))
        opened = std::make_unique<Generate>();
    else
        opened = std::make_unique<Secure>();
    OpenWindow(*opened);
    if (!QTest::qWaitForWindowExposed(opened.get()))
        qFatal("window not shown");
    return opened;
}

// Selects the whole text of the box as the user does: by dragging the mouse
// over it, by a double click on its one word, or with Shift+End from its
// start.
void SelectAsTheUserDoes(QWidget* box, const QString& how) {
    QWidget* target = box;
    QPoint start(box->contentsRect().left() + 1, box->height() / 2);
    QPoint past(box->contentsRect().right() - 1, box->height() / 2);
    if (auto* edit = qobject_cast<QTextEdit*>(box)) {
        // On the text's one line, from before its start to past its end.
        target = edit->viewport();
        QTextCursor cursor(edit->document());
        const int line = edit->cursorRect(cursor).center().y();
        cursor.movePosition(QTextCursor::End);
        start = QPoint(1, line);
        past = QPoint(edit->cursorRect(cursor).right() + 8, line);
    }
    const QPoint onWord(start.x() + 8, start.y());
    if (how == QLatin1String("drag")) {
        QTest::mousePress(target, Qt::LeftButton, {}, start);
        QTest::mouseMove(target, past);
        QTest::mouseRelease(target, Qt::LeftButton, {}, past);
    } else if (how == QLatin1String("double click")) {
        QTest::mouseDClick(target, Qt::LeftButton, {}, onWord);
    } else {
        const bool edit = qobject_cast<QTextEdit*>(box) != nullptr;
        QTest::keyClick(box, Qt::Key_Home, edit ? Qt::ControlModifier : Qt::NoModifier);
        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    }
}

QString SelectedText(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->selectedText();
    return qobject_cast<QTextEdit*>(box)->textCursor().selectedText();
}

} // namespace

class SelectionClipboardTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QGuiApplication::clipboard()->supportsSelection(),
                 "this platform has no selection clipboard: not X11's");
    }

    // After the user selects a secret in any of its boxes, and whatever the
    // way, the selection clipboard offers it with the hint, never without.
    void aSelectedSecretIsMarked_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        for (const auto& b : testing::kSecretBoxes) {
            for (const char* how : {"drag", "double click", "keys"}) {
                QTest::addRow("%s %s", b.box, how)
                    << QString::fromLatin1(b.window) << QString::fromLatin1(b.box)
                    << QString::fromLatin1(how);
            }
        }
    }
    void aSelectedSecretIsMarked() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, how);
        std::unique_ptr<FormWindow> opened = Open(window);
        auto* control = opened->findChild<QWidget*>(box);
        QVERIFY(control != nullptr);
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->setText(kPassword);
        else
            qobject_cast<QTextEdit*>(control)->setPlainText(kPassword);
        control->setFocus();
        SelectAsTheUserDoes(control, how);
        QCOMPARE(SelectedText(control), kPassword);
        QApplication::processEvents();

        const QStringList targets =
            ReadSelection(QStringLiteral("TARGETS")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString text = ReadSelection(QStringLiteral("UTF8_STRING"));
        if (how == QLatin1String("keys") && text != kPassword)
            return; // a selection made with the keyboard need not be copied at all
        QCOMPARE(text, kPassword);
        QVERIFY2(targets.contains(kHint), qPrintable(targets.join(QLatin1Char(' '))));
        QCOMPARE(ReadSelection(kHint), QStringLiteral("secret"));
    }

    // The count is no secret: selecting it leaves it unmarked.
    void aSelectedCountStaysPlain() {
        std::unique_ptr<FormWindow> generate = Open(QStringLiteral("Generate"));
        auto* count = generate->findChild<QLineEdit*>(QStringLiteral("TextCount"));
        QVERIFY(count != nullptr);
        count->setText(QStringLiteral("1234"));
        count->setFocus();
        SelectAsTheUserDoes(count, QStringLiteral("drag"));
        QCOMPARE(count->selectedText(), QStringLiteral("1234"));
        QApplication::processEvents();
        QCOMPARE(ReadSelection(QStringLiteral("UTF8_STRING")), QStringLiteral("1234"));
        QVERIFY(!ReadSelection(QStringLiteral("TARGETS")).contains(kHint));
    }
};

} // namespace vaskerel

VASKEREL_WINDOW_TEST_MAIN(vaskerel::SelectionClipboardTest)
#include "selection_clipboard_linux_test.moc"
