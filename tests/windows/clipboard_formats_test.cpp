// SPDX-License-Identifier: MIT

// What a copy leaves on the Windows clipboard itself, read back through the
// Windows API as clipboard history, the cloud clipboard and other programs
// read it: the program runs on Qt's windows platform here, not offscreen.

#include "shell/clipboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <optional>
#include <string>
#include <vector>

// clang-format off
#include <windows.h>
// clang-format on

namespace {

const std::vector<std::wstring> kPrivacyFormats = {
    L"ExcludeClipboardContentFromMonitorProcessing",
    L"CanIncludeInClipboardHistory",
    L"CanUploadToCloudClipboard",
};

// The clipboard, opened for reading for as long as this lives.
class OpenClipboardForReading final {
public:
    OpenClipboardForReading() : m_open(OpenClipboard(nullptr) != 0) {}
    ~OpenClipboardForReading() {
        if (m_open)
            CloseClipboard();
    }
    Q_DISABLE_COPY_MOVE(OpenClipboardForReading)
    bool isOpen() const { return m_open; }

private:
    bool m_open;
};

// The bytes under a format, or nothing when the clipboard lacks it.
std::optional<QByteArray> ClipboardBytes(UINT format) {
    if (IsClipboardFormatAvailable(format) == 0)
        return std::nullopt;
    HANDLE data = GetClipboardData(format);
    if (data == nullptr)
        return std::nullopt;
    const void* bytes = GlobalLock(data);
    if (bytes == nullptr)
        return std::nullopt;
    QByteArray copy(static_cast<const char*>(bytes), static_cast<qsizetype>(GlobalSize(data)));
    GlobalUnlock(data);
    return copy;
}

std::optional<QByteArray> ClipboardBytes(const std::wstring& name) {
    return ClipboardBytes(RegisterClipboardFormatW(name.c_str()));
}

QString ClipboardText() {
    const std::optional<QByteArray> bytes = ClipboardBytes(CF_UNICODETEXT);
    if (!bytes)
        return QStringLiteral("(no text)");
    return QString::fromWCharArray(reinterpret_cast<const wchar_t*>(bytes->constData()));
}

const QString kPassword = QStringLiteral("Zäh-\u00df\u4e2d\U0001F511-p@ss");

} // namespace

class ClipboardFormatsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSecretCopyTellsWindowsToKeepNothing_data() {
        QTest::addColumn<bool>("fromTheBox");
        QTest::newRow("the Copy button") << false;
        QTest::newRow("Ctrl+C in the box") << true;
    }
    void aSecretCopyTellsWindowsToKeepNothing() {
        QFETCH(bool, fromTheBox);
        QLineEdit box;
        if (fromTheBox) {
            vaskerel::MarkCopiesSecret(&box);
            box.setText(kPassword);
            box.selectAll();
            QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        } else {
            vaskerel::CopyToClipboard(kPassword, vaskerel::ClipboardText::Secret);
        }

        const OpenClipboardForReading clipboard;
        QVERIFY(clipboard.isOpen());
        QCOMPARE(ClipboardText(), kPassword);
        for (const std::wstring& name : kPrivacyFormats) {
            const std::optional<QByteArray> bytes = ClipboardBytes(name);
            QVERIFY2(bytes.has_value(), qPrintable(QString::fromStdWString(name)));
            // A DWORD of 0 (the clipboard may round the block up).
            QVERIFY2(bytes->size() >= 4 && bytes->left(4) == QByteArray(4, '\0'),
                     qPrintable(QString::fromStdWString(name) + QStringLiteral(": ") +
                                QString::fromLatin1(bytes->toHex())));
        }
    }

    void aPlainCopyIsLeftToTheHistory() {
        vaskerel::CopyToClipboard(QStringLiteral("12"), vaskerel::ClipboardText::Plain);
        const OpenClipboardForReading clipboard;
        QVERIFY(clipboard.isOpen());
        QCOMPARE(ClipboardText(), QStringLiteral("12"));
        for (const std::wstring& name : kPrivacyFormats)
            QVERIFY2(!ClipboardBytes(name).has_value(), qPrintable(QString::fromStdWString(name)));
    }
};

QTEST_MAIN(ClipboardFormatsTest)
#include "clipboard_formats_test.moc"
