// SPDX-License-Identifier: MIT

#include "app/suite.h"
#include "generator/generate.h"
#include "securer/secure.h"
#include "support/window_test_main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTextEdit>
#include <QtTest>
#include <memory>

namespace vaskerel {

namespace {

const QString kHint = QStringLiteral("x-kde-passwordManagerHint");
const QString kPassword = QStringLiteral("Zq7#kéu9");

std::unique_ptr<FormWindow> Open(const QString& window) {
    std::unique_ptr<FormWindow> opened;
    if (window == QLatin1String("Generate"))
        opened = std::make_unique<Generate>();
    else
        opened = std::make_unique<Secure>();
    OpenWindow(*opened);
    if (!QTest::qWaitForWindowActive(opened.get()))
        qFatal("window not active");
    return opened;
}

// Puts the password into the box and selects all of it.
void FillAndSelect(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(kPassword);
        line->selectAll();
    } else {
        auto* text = qobject_cast<QTextEdit*>(box);
        text->setPlainText(kPassword);
        text->selectAll();
    }
    box->setFocus();
}

// Opens the box's context menu and chooses the entry whose caption starts
// so (the line edit's entries carry no names).
void ChooseFromMenu(QWidget* box, const char* caption) {
    QWidget* target = box;
    if (auto* text = qobject_cast<QTextEdit*>(box))
        target = text->viewport();
    const QPoint inside(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, target->mapToGlobal(inside));
    QApplication::sendEvent(target, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
        qFatal("no context menu");
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QLatin1String(caption))) {
            action->trigger();
            menu->close();
            return;
        }
    }
    qFatal("no menu entry %s", caption);
}

} // namespace

// The password, suggestion, output and report boxes: every way the user
// copies out of them marks the copy as a secret, as the copy buttons do.
class SecretCopiesTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiesOutOfSecretBoxesAreMarked_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        const struct {
            const char* window;
            const char* box;
        } boxes[] = {{"Generate", "TextOutput"},
                     {"Secure", "Text1"},
                     {"Secure", "Text2"},
                     {"Secure", "RichTextReport"}};
        for (const auto& b : boxes) {
            for (const char* how : {"Ctrl+C", "menu Copy"}) {
                QTest::addRow("%s %s", b.box, how)
                    << QString::fromLatin1(b.window) << QString::fromLatin1(b.box)
                    << QString::fromLatin1(how);
            }
        }
        QTest::addRow("Text1 Ctrl+X") << "Secure"
                                      << "Text1"
                                      << "Ctrl+X";
        QTest::addRow("Text1 menu Cut") << "Secure"
                                        << "Text1"
                                        << "menu Cut";
    }
    void copiesOutOfSecretBoxesAreMarked() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, how);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("something else"));

        std::unique_ptr<FormWindow> opened = Open(window);
        auto* control = opened->findChild<QWidget*>(box);
        QVERIFY(control != nullptr);
        FillAndSelect(control);
        if (how == QLatin1String("Ctrl+C"))
            QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+X"))
            QTest::keyClick(control, Qt::Key_X, Qt::ControlModifier);
        else
            ChooseFromMenu(control, how == QLatin1String("menu Cut") ? "Cu&t" : "&Copy");

        const QMimeData* data = clipboard->mimeData();
        QCOMPARE(data->text(), kPassword);
        QVERIFY2(data->formats().contains(kHint), qPrintable(data->formats().join(u' ')));
        QCOMPARE(data->data(kHint), QByteArray("secret"));
        if (how.contains(QLatin1String("Cut")) || how.contains(QLatin1String("X")))
            QVERIFY(qobject_cast<QLineEdit*>(control)->text().isEmpty());
    }

    // The count is no secret: its copies stay plain, and a Ctrl+C without a
    // selection leaves another program's text unmarked.
    void otherCopiesStayPlain() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        std::unique_ptr<FormWindow> generate = Open(QStringLiteral("Generate"));
        auto* count = generate->findChild<QLineEdit*>(QStringLiteral("TextCount"));
        count->setText(QStringLiteral("12"));
        count->selectAll();
        count->setFocus();
        QTest::keyClick(count, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("12"));
        QVERIFY(!clipboard->mimeData()->hasFormat(kHint));

        clipboard->setText(QStringLiteral("Zq"));
        auto* output = generate->findChild<QLineEdit*>(QStringLiteral("TextOutput"));
        output->setText(kPassword);
        output->deselect();
        output->setFocus();
        QTest::keyClick(output, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("Zq"));
        QVERIFY(!clipboard->mimeData()->hasFormat(kHint));
    }
};

} // namespace vaskerel

VASKEREL_WINDOW_TEST_MAIN(vaskerel::SecretCopiesTest)
#include "secret_copies_test.moc"
