// SPDX-License-Identifier: MIT

#include "app/suite.h"
#include "core/generator/drawnumber.h"
#include "gui/clipboard.h"
#include "gui/generate.h"
#include "gui/secure.h"
#include "support/box_actions.h"
#include "support/controls.h"
#include "support/process_memory.h"
#include "support/sanitizers.h"
#include "support/scripted_draw.h"
#include "support/scripted_message_box.h"
#include "support/window_test_main.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QtTest>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// Every change of the clipboard while it lives: whether the text it then
// offered was the password, and whether it carried the hint.
class ClipboardChanges final {
public:
    ClipboardChanges() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        m_connection = QObject::connect(clipboard, &QClipboard::dataChanged, [this, clipboard] {
            // The formats first, as another program sees them before it
            // asks for any data.
            const QMimeData* data = clipboard->mimeData();
            const bool marked = data != nullptr && data->hasFormat(kHint);
            const bool password = data != nullptr && data->text() == kPassword;
            m_changes.push_back(QStringLiteral("%1 %2").arg(
                password ? QLatin1String("password") : QLatin1String("other"),
                marked ? QLatin1String("marked") : QLatin1String("unmarked")));
        });
    }
    ~ClipboardChanges() { QObject::disconnect(m_connection); }
    Q_DISABLE_COPY_MOVE(ClipboardChanges)

    QStringList changes() const { return m_changes; }

private:
    QMetaObject::Connection m_connection;
    QStringList m_changes;
};

// A secret that the test types or has drawn, held only masked: its plain
// bytes exist nowhere in this process but where the program puts them, so
// any copy found in memory is the program's.
class MaskedSecret final {
public:
    static constexpr unsigned char kMask = 0xA5;

    void Add(char plain) { m_masked.push_back(static_cast<unsigned char>(plain) ^ kMask); }
    int Size() const { return static_cast<int>(m_masked.size()); }
    char At(int i) const {
        return static_cast<char>(m_masked[static_cast<std::size_t>(i)] ^ kMask);
    }

    // The copies of either half of the secret in `bytes`: in UTF-8 (the
    // secret is ASCII, so Latin-1 too), in UTF-16, and in UTF-16 code units
    // spread out at a fixed distance, as records that keep a character each
    // (an undo history's) spell a text out: forwards, or backwards as the
    // records of a deletion do, which take the last character first. A half
    // is enough to give the secret away and catches copies that were split.
    std::vector<std::string> CopiesIn(const unsigned char* bytes, std::size_t size) const {
        std::vector<std::string> found;
        const std::size_t half = m_masked.size() / 2;
        for (const bool backwards : {false, true}) {
            for (const std::size_t from : {std::size_t{0}, half})
                FindCopies(bytes, size, from, half, backwards, found);
        }
        return found;
    }

private:
    static constexpr std::size_t kWidestStride = 64;

    void FindCopies(const unsigned char* bytes, std::size_t size, std::size_t from,
                    std::size_t half, bool backwards, std::vector<std::string>& found) const {
        {
            const auto first =
                static_cast<unsigned char>(m_masked[backwards ? from + half - 1 : from] ^ kMask);
            for (std::size_t at = 0; at < size; ++at) {
                const void* hit = std::memchr(bytes + at, first, size - at);
                if (hit == nullptr)
                    break;
                at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - bytes);
                for (std::size_t stride = 1; stride <= kWidestStride; ++stride) {
                    if (stride > 2 && stride % 2 != 0)
                        continue;
                    if (at + (half - 1) * stride + (stride > 1 ? 2 : 1) > size ||
                        !Matches(bytes + at, from, half, stride, backwards))
                        continue;
                    const std::string form =
                        stride == 1   ? "UTF-8"
                        : stride == 2 ? "UTF-16"
                                      : "UTF-16 spread " + std::to_string(stride) + " bytes apart";
                    found.push_back(form + (backwards ? " backwards" : "") + " copy of the " +
                                    (from == 0 ? "first" : "second") + " half at +" +
                                    std::to_string(at));
                }
            }
        }
    }

    // Whether `count` characters from `from` on stand at `p`, `stride` bytes
    // apart, the last first when `backwards`: single bytes, or UTF-16 code
    // units for a stride of 2 or more.
    bool Matches(const unsigned char* p, std::size_t from, std::size_t count, std::size_t stride,
                 bool backwards) const {
        for (std::size_t k = 0; k < count; ++k) {
            if ((p[k * stride] ^ kMask) != m_masked[from + (backwards ? count - 1 - k : k)])
                return false;
            if (stride >= 2 && p[k * stride + 1] != 0)
                return false;
        }
        return true;
    }

    std::vector<unsigned char> m_masked;
};

// A random secret of letters alone (no digit or symbol, so securing it asks
// nothing and its report quotes it).
MaskedSecret RandomLetters(int length) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    MaskedSecret secret;
    for (int i = 0; i < length; ++i)
        secret.Add(kLetters[QRandomGenerator::global()->bounded(52)]);
    return secret;
}

// Pastes the secret into the box with Ctrl+V, over the whole of another
// text when `over` (the box records that text's removal too), and empties
// the clipboard again.
void PasteInto(QLineEdit* box, const MaskedSecret& secret, bool over) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (over) {
        clipboard->setText(QString(secret.Size(), QLatin1Char('-')));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    }
    QString plain;
    for (int i = 0; i < secret.Size(); ++i)
        plain += QLatin1Char(secret.At(i));
    clipboard->setText(plain);
    plain.clear();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    clipboard->clear();
    QCOMPARE(box->text().size(), secret.Size());
}

// Has an input method put the secret into the box as one would that
// corrects a word: it commits a first guess, then replaces the whole of it
// with the secret, without selecting it.
void CommitThroughInputMethod(QLineEdit* box, const MaskedSecret& secret) {
    QInputMethodEvent guess;
    guess.setCommitString(QString(secret.Size(), QLatin1Char('-')));
    QApplication::sendEvent(box, &guess);
    QString plain;
    for (int i = 0; i < secret.Size(); ++i)
        plain += QLatin1Char(secret.At(i));
    QInputMethodEvent correction;
    correction.setCommitString(plain, -secret.Size(), secret.Size());
    plain.clear();
    QApplication::sendEvent(box, &correction);
    QCOMPARE(box->text().size(), secret.Size());
}

// Reads every readable part of this process's memory, as an attacker with
// the right to read it would from outside, and lists the copies of the
// secret found, with the region they lie in.
std::vector<std::string> CopiesInMemory(const MaskedSecret& secret) {
    std::vector<std::string> found;
    const std::size_t overlap = static_cast<std::size_t>(secret.Size()) * 64;
    testing::ReadOwnMemory(
        overlap, [&](const unsigned char* bytes, std::size_t size, const std::string& where) {
            for (const std::string& copy : secret.CopiesIn(bytes, size))
                found.push_back(copy + " of " + where);
        });
    return found;
}

// Another owner that takes the clipboard the moment a copy lands on it, as
// another program may on X11, while it lives: the copy was then refused
// (CopyToClipboard's false), and nothing of it is on the clipboard.
class ClipboardTakenAtOnce final {
public:
    ClipboardTakenAtOnce() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        m_connection = QObject::connect(clipboard, &QClipboard::dataChanged, [this, clipboard] {
            QObject::disconnect(m_connection); // once: its own text lands too
            ++m_taken;
            clipboard->setText(QStringLiteral("taken"));
        });
    }
    ~ClipboardTakenAtOnce() { QObject::disconnect(m_connection); }
    Q_DISABLE_COPY_MOVE(ClipboardTakenAtOnce)

    int taken() const { return m_taken; }

private:
    QMetaObject::Connection m_connection;
    int m_taken = 0;
};

// Copies the box's selection with Ctrl+C, or cuts it with Ctrl+X.
void CopyOut(QWidget* box, bool cut) {
    QTest::keyClick(box, cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
}

// Lets the event loop paint and delete what the suite released.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// The password, suggestion, output and report boxes: every way the user
// copies out of them marks the copy as a secret, as the copy buttons do.
class SecretCopiesTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Text changes go to assistive technology as they would at a desktop.
        QAccessible::setActive(true);
    }

    // Once a box holding a secret is emptied, or its window left, no copy of
    // the secret is left anywhere in the process's memory: the generated
    // password, and the typed password with its secured form and the report
    // that quotes both. The secrets are typed and drawn for real, through
    // the windows that the suite opens and switches.
    void noCopyOutlivesItsBox_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("length");
        const struct {
            const char* name;
            const char* window;
            const char* how;
        } cases[] = {
            {"generated, cleared", "Generate", "CommandClearText"},
            {"generated, window left", "Generate", "CommandOpenSecure"},
            {"typed and secured, cleared", "Secure", "CommandClearAll"},
            {"typed and secured, window left", "Secure", "Command3"},
            {"typed, deleted with the keyboard", "Secure", "keys"},
            {"pasted, deleted with the keyboard", "Secure", "paste"},
            {"pasted over other text, deleted at once", "Secure", "paste over"},
            {"put in by an input method, deleted at once", "Secure", "input method"},
            {"typed, undone to nothing", "Secure", "undo"},
            {"typed, its second half undone and typed over, deleted", "Secure", "undo, type on"},
            {"pasted, undone to nothing", "Secure", "paste, undo"},
            {"typed, overwritten, deleted", "Secure", "overwrite"}};
        // 14 characters fit inside a short string, on the stack; 24 do not.
        for (const auto& c : cases) {
            for (const int length : {14, 24}) {
                QTest::addRow("%s, %d characters", c.name, length)
                    << QString::fromLatin1(c.window) << QString::fromLatin1(c.how) << length;
            }
        }
    }
    void noCopyOutlivesItsBox() {
#ifdef VASKEREL_ASAN
        QSKIP("the address sanitizer keeps freed blocks as they were, to find their misuse");
#endif
        QFETCH(QString, window);
        QFETCH(QString, how);
        QFETCH(int, length);
        using testing::Control;
        MaskedSecret secret;

        Suite suite;
        suite.Start();
        Settle();
        if (window == QLatin1String("Generate")) {
            suite.SwitchTo(WindowId::Generate);
            auto* generate = qobject_cast<Generate*>(suite.CurrentWindow());
            QVERIFY(generate != nullptr);
            // Letters drawn at random, the draws known to the test alone.
            std::vector<DrawnNumber> draws;
            while (secret.Size() < length) {
                const DrawnNumber draw{QRandomGenerator::global()->bounded(1, 93), 0};
                const char c = CharacterFor(draw);
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                    draws.push_back(draw);
                    secret.Add(c);
                }
            }
            generate->SetDrawOperation(testing::ScriptedDraw(std::move(draws)).Operation());
            auto* count = Control<QLineEdit>(generate, "TextCount");
            count->selectAll();
            QTest::keyClicks(count, QString::number(length));
            QTest::mouseClick(Control<QAbstractButton>(generate, "CommandGenerate"),
                              Qt::LeftButton);
            Settle();
            QCOMPARE(Control<QLineEdit>(generate, "TextOutput")->text().size(), length);
            QCOMPARE(CopiesInMemory(secret).empty(), false); // the box holds it
            QTest::mouseClick(Control<QAbstractButton>(generate, qPrintable(how)), Qt::LeftButton);
        } else {
            suite.SwitchTo(WindowId::Secure);
            QWidget* secure = suite.CurrentWindow();
            QVERIFY(secure != nullptr);
            secret = RandomLetters(length);
            auto* password = Control<QLineEdit>(secure, "Text1");
            password->setFocus();
            if (how.startsWith(QLatin1String("paste"))) {
                PasteInto(password, secret, how == QLatin1String("paste over"));
                if (how == QLatin1String("paste, undo"))
                    QTest::keyClick(password, Qt::Key_Z, Qt::ControlModifier);
            } else if (how == QLatin1String("input method")) {
                CommitThroughInputMethod(password, secret);
            } else {
                for (int i = 0; i < secret.Size(); ++i) {
                    // A caret moved back and forth ends one undo step.
                    if (how == QLatin1String("undo, type on") && i == length / 2) {
                        QTest::keyClick(password, Qt::Key_Left);
                        QTest::keyClick(password, Qt::Key_Right);
                    }
                    QTest::keyClick(password, secret.At(i));
                }
                if (how == QLatin1String("undo"))
                    QTest::keyClick(password, Qt::Key_Z, Qt::ControlModifier);
            }
            Settle();
            if (how == QLatin1String("undo") || how == QLatin1String("paste, undo")) {
                // Undone to nothing, it cannot be redone either.
                QVERIFY(password->text().isEmpty());
                QTest::keyClick(password, Qt::Key_Y, Qt::ControlModifier);
                QTest::keyClick(password, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                QVERIFY(password->text().isEmpty());
            } else if (how == QLatin1String("undo, type on") || how == QLatin1String("overwrite")) {
                // The undone half, or the whole selected, typed over with
                // other characters: the box is never empty on the way.
                const bool undo = how == QLatin1String("undo, type on");
                QTest::keyClick(password, undo ? Qt::Key_Z : Qt::Key_A, Qt::ControlModifier);
                QCOMPARE(password->text().size(), undo ? length / 2 : length);
                for (int i = 0; i < length / 2; ++i)
                    QTest::keyClick(password, '-');
                QCOMPARE(password->text().size(), undo ? length : length / 2);
                QTest::keyClick(password, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(password, Qt::Key_Delete);
                QVERIFY(password->text().isEmpty());
            } else if (how == QLatin1String("keys") || how.startsWith(QLatin1String("paste")) ||
                       how == QLatin1String("input method")) {
                // Half of it deleted one character at a time, the rest at
                // once. A text put in over another is deleted at once only:
                // the records of each Backspace would hide a miscount of
                // those that the paste or the input method replaced.
                const bool over =
                    how == QLatin1String("paste over") || how == QLatin1String("input method");
                const int backspaces = over ? 0 : length / 2;
                for (int i = 0; i < backspaces; ++i)
                    QTest::keyClick(password, Qt::Key_Backspace);
                QTest::keyClick(password, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(password, Qt::Key_Delete);
                QVERIFY(password->text().isEmpty());
            } else {
                QTest::mouseClick(Control<QAbstractButton>(secure, "Command1"), Qt::LeftButton);
                Settle();
                QCOMPARE(Control<QLineEdit>(secure, "Text2")->text().size(), length + 6);
                QVERIFY(!Control<QTextEdit>(secure, "RichTextReport")->document()->isEmpty());
                QCOMPARE(CopiesInMemory(secret).empty(), false); // the boxes hold it
                QTest::mouseClick(Control<QAbstractButton>(secure, qPrintable(how)),
                                  Qt::LeftButton);
            }
        }
        Settle();

        const std::vector<std::string> copies = CopiesInMemory(secret);
        std::string list;
        for (const std::string& copy : copies)
            list += "\n  " + copy;
        QVERIFY2(copies.empty(), (std::to_string(copies.size()) + " copies:" + list).c_str());
    }

    // Each copy is one change of the clipboard that carries the password
    // and the hint together: no program ever sees the password unmarked.
    void copiesOutOfSecretBoxesAreMarked_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        for (const auto& b : testing::kSecretBoxes) {
            for (const char* how : {"Ctrl+C", "Ctrl+Insert", "menu Copy"}) {
                QTest::addRow("%s %s", b.box, how)
                    << QString::fromLatin1(b.window) << QString::fromLatin1(b.box)
                    << QString::fromLatin1(how);
            }
        }
        for (const char* how : {"Ctrl+X", "Shift+Del", "menu Cut"})
            QTest::addRow("Text1 %s", how) << "Secure"
                                           << "Text1" << QString::fromLatin1(how);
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
        testing::FillAndSelect(control, kPassword);
        const ClipboardChanges changes;
        if (how == QLatin1String("Ctrl+C"))
            QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+Insert"))
            QTest::keyClick(control, Qt::Key_Insert, Qt::ControlModifier);
        else if (how == QLatin1String("Ctrl+X"))
            QTest::keyClick(control, Qt::Key_X, Qt::ControlModifier);
        else if (how == QLatin1String("Shift+Del"))
            QTest::keyClick(control, Qt::Key_Delete, Qt::ShiftModifier);
        else
            testing::ChooseFromMenu(control, how == QLatin1String("menu Cut") ? "Cu&t" : "&Copy");
        if (QTest::currentTestFailed())
            return;
        Settle();

        QCOMPARE(changes.changes(), QStringList{QStringLiteral("password marked")});
        const QMimeData* data = clipboard->mimeData();
        QCOMPARE(data->text(), kPassword);
        QCOMPARE(data->data(kHint), QByteArray("secret"));
        if (how.contains(QLatin1String("Cut")) || how.contains(QLatin1String("X")) ||
            how.contains(QLatin1String("Del")))
            QVERIFY(qobject_cast<QLineEdit*>(control)->text().isEmpty());
    }

    // Every other entry of a secret box's context menu does what it says
    // and leaves the clipboard alone: only Copy and Cut copy.
    void otherMenuEntriesLeaveTheClipboardAlone_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("entry");
        for (const auto& b : testing::kSecretBoxes)
            QTest::addRow("%s Select All", b.box) << b.window << b.box << "Select All";
        for (const char* entry : {"&Undo", "&Redo", "&Paste", "Delete"})
            QTest::addRow("Text1 %s", entry) << "Secure"
                                             << "Text1" << QString::fromLatin1(entry);
    }
    void otherMenuEntriesLeaveTheClipboardAlone() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, entry);
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QString other = QStringLiteral("something else");
        clipboard->setText(other);

        std::unique_ptr<FormWindow> opened = Open(window);
        auto* control = opened->findChild<QWidget*>(box);
        QVERIFY(control != nullptr);
        auto* line = qobject_cast<QLineEdit*>(control);
        auto* edit = qobject_cast<QTextEdit*>(control);
        testing::FillAndSelect(control, kPassword);
        QString expected = kPassword; // the box's text once the entry has run
        QString selected = kPassword;
        if (entry == QLatin1String("Select All")) {
            // From a caret at the start, nothing selected.
            if (line != nullptr) {
                line->setCursorPosition(0);
            } else {
                QTextCursor cursor = edit->textCursor();
                cursor.setPosition(0);
                edit->setTextCursor(cursor);
            }
        } else if (entry == QLatin1String("&Undo") || entry == QLatin1String("&Redo")) {
            // "xy" typed after the password; undone, and when redone, undone first.
            line->end(false);
            QTest::keyClicks(line, QStringLiteral("xy"));
            if (entry == QLatin1String("&Redo")) {
                line->undo();
                expected = kPassword + QStringLiteral("xy");
            }
            selected.clear();
        } else if (entry == QLatin1String("&Paste")) {
            expected = other;
            selected.clear();
        } else {
            expected.clear();
            selected.clear();
        }
        const ClipboardChanges changes;
        testing::ChooseFromMenu(control, qPrintable(entry));
        if (QTest::currentTestFailed())
            return;
        Settle();

        QCOMPARE(line != nullptr ? line->text() : edit->toPlainText(), expected);
        QCOMPARE(line != nullptr ? line->selectedText()
                                 : edit->textCursor().selection().toPlainText(),
                 selected);
        QCOMPARE(changes.changes(), QStringList{});
        QCOMPARE(clipboard->text(), other);
        QVERIFY(!clipboard->mimeData()->hasFormat(kHint));
    }

    // A double click still selects the word under the pointer, and the
    // selection is the box's as it always is; the report box still moves
    // its caret and selects with the keyboard. The selecting copies nothing
    // to the clipboard.
    void selectingStillWorks() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QString other = QStringLiteral("something else");
        clipboard->setText(other);
        std::unique_ptr<FormWindow> secure = Open(QStringLiteral("Secure"));
        const ClipboardChanges changes;

        auto* password = secure->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QVERIFY(password != nullptr);
        password->setText(QStringLiteral("alpha beta"));
        password->setFocus();
        const QPoint onAlpha(password->contentsRect().left() + 4 +
                                 password->fontMetrics().horizontalAdvance(QStringLiteral("al")),
                             password->height() / 2);
        QTest::mouseDClick(password, Qt::LeftButton, {}, onAlpha);
        QCOMPARE(password->selectedText(), QStringLiteral("alpha"));

        auto* report = secure->findChild<QTextEdit*>(QStringLiteral("RichTextReport"));
        QVERIFY(report != nullptr);
        report->setPlainText(QStringLiteral("alpha beta\ngamma delta"));
        report->setFocus();
        QTest::keyClick(report, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(report, Qt::Key_Down);
        QCOMPARE(report->textCursor().blockNumber(), 1);
        QTest::keyClick(report, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(report->textCursor().selection().toPlainText(), QStringLiteral("gamma delta"));
        QTest::keyClick(report, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(report->textCursor().selection().toPlainText(),
                 QStringLiteral("alpha beta\ngamma delta"));

        Settle();
        QCOMPARE(changes.changes(), QStringList{});
        QCOMPARE(clipboard->text(), other);
    }

    // A copy that the system refused is said in a message box of the
    // window, OK alone, with its text whole: what happened, and what to do.
    // (Refused copies themselves are made under Wine, where another program
    // can hold the clipboard open: clipboard_formats_test.)
    void aRefusedCopyIsSaidWithItsText() {
        for (const QString& name : {QStringLiteral("Generate"), QStringLiteral("Secure")}) {
            std::unique_ptr<FormWindow> window = Open(name);
            testing::ScriptedMessageBox messages;
            window->SetMessageBox(messages.Operation());
            window->SayCopyRefused();
            QCOMPARE(messages.Shown().size(), std::size_t{1});
            QCOMPARE(messages.Shown()[0].prompt,
                     std::string("The clipboard is in use by another program, so nothing was "
                                 "copied.\nPlease try again."));
            QCOMPARE(messages.Shown()[0].buttons, MessageBoxButtons::OkOnly);
            QCOMPARE(messages.Shown()[0].title, window->windowTitle().toStdString());
        }
    }

    // A secret box tells a copy the system refused by its signal, wherever
    // it stands: here in a plain widget, which nothing connects to say it.
    // A copy that lands tells nothing, and a refused cut keeps the text.
    void aBoxOutsideAWindowTellsARefusedCopy() {
        QWidget plain;
        auto* line = new SecretLineEdit(&plain);
        line->setGeometry(0, 0, 200, 30);
        auto* report = new SecretTextEdit(&plain);
        report->setGeometry(0, 40, 200, 60);
        report->setReadOnly(true);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QSignalSpy lineRefused(line, &SecretLineEdit::copyRefused);
        QSignalSpy reportRefused(report, &SecretTextEdit::copyRefused);
        const struct {
            QWidget* box;
            bool cut;
            QSignalSpy* told;
        } cases[] = {{line, false, &lineRefused},
                     {line, true, &lineRefused},
                     {report, false, &reportRefused}};
        for (const auto& c : cases) {
            const int before = static_cast<int>(c.told->count());
            testing::FillAndSelect(c.box, kPassword);
            CopyOut(c.box, c.cut);
            QCOMPARE(QGuiApplication::clipboard()->text(), kPassword);
            QCOMPARE(c.told->count(), before);
            if (c.cut)
                QVERIFY(line->text().isEmpty());

            testing::FillAndSelect(c.box, kPassword);
            const ClipboardTakenAtOnce taken;
            CopyOut(c.box, c.cut);
            QCOMPARE(taken.taken(), 1);
            QCOMPARE(c.told->count(), before + 1);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("taken"));
            if (c.box == line)
                QCOMPARE(line->text(), kPassword);
        }
        QCOMPARE(lineRefused.count(), 2);
        QCOMPARE(reportRefused.count(), 1);
    }

    // Every secret box of every window has its refused copies said by the
    // window: the box's copy refused, one message box with the refusal.
    void everySecretBoxHasItsRefusalSaid() {
        for (const QString& name : {QStringLiteral("Generate"), QStringLiteral("Secure")}) {
            std::unique_ptr<FormWindow> window = Open(name);
            testing::ScriptedMessageBox messages;
            window->SetMessageBox(messages.Operation());
            QList<QWidget*> boxes;
            for (QWidget* box : window->findChildren<SecretLineEdit*>())
                boxes.append(box);
            for (QWidget* box : window->findChildren<SecretTextEdit*>())
                boxes.append(box);
            QVERIFY(!boxes.isEmpty());
            std::size_t said = 0;
            for (QWidget* box : boxes) {
                const QByteArray where = (name + QLatin1Char(' ') + box->objectName()).toUtf8();
                testing::FillAndSelect(box, kPassword);
                const ClipboardTakenAtOnce taken;
                CopyOut(box, false);
                QVERIFY2(taken.taken() == 1, where.constData());
                QVERIFY2(messages.Shown().size() == ++said, where.constData());
                QCOMPARE(messages.Shown().back().prompt,
                         std::string("The clipboard is in use by another program, so nothing "
                                     "was copied.\nPlease try again."));
            }
        }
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
