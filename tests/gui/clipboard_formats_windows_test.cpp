// SPDX-License-Identifier: MIT

// What a copy leaves on the Windows clipboard itself, read back through the
// Windows API as clipboard history, the cloud clipboard and other programs
// read it: the program runs on Qt's windows platform here, not offscreen,
// where the clipboard's changes arrive later, with WM_CLIPBOARDUPDATE.

#include "app/suite.h"
#include "gui/clipboard.h"
#include "gui/secure.h"
#include "support/box_actions.h"
#include "support/scripted_message_box.h"
#include "support/window_test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTextEdit>
#include <QtTest>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

const QString kPassword = QStringLiteral("Z\u00e4h-\u00df\u4e2d\U0001F511-p@ss");

const UINT kExcluded = RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");

// What another program sees of the clipboard at each of its updates while
// this lives: a window of its own listens (AddClipboardFormatListener),
// reads the list of formats and then the text, as a clipboard monitor does.
class ClipboardListener final {
public:
    ClipboardListener() {
        static const ATOM windowClass = [] {
            WNDCLASSW description{};
            description.lpfnWndProc = &ClipboardListener::Procedure;
            description.hInstance = GetModuleHandleW(nullptr);
            description.lpszClassName = L"VaskerelTestClipboardListener";
            return RegisterClassW(&description);
        }();
        m_window = CreateWindowExW(0, MAKEINTATOM(windowClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_listening = AddClipboardFormatListener(m_window) != 0;
    }
    ~ClipboardListener() {
        RemoveClipboardFormatListener(m_window);
        DestroyWindow(m_window);
    }
    Q_DISABLE_COPY_MOVE(ClipboardListener)

    bool isListening() const { return m_listening; }
    // Each update: "password" or "other", then "marked" or "unmarked".
    QStringList updates() const { return m_updates; }

    // Lets the updates of one copy arrive: the first within a few seconds,
    // a second one (there should be none) within a moment more.
    QStringList updatesOfOneCopy() {
        if (QTest::qWaitFor([this] { return !m_updates.isEmpty(); }, 5000))
            QTest::qWait(300);
        return m_updates;
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_CLIPBOARDUPDATE) {
            auto* self =
                reinterpret_cast<ClipboardListener*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (self != nullptr)
                self->Read();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Read() {
        const bool marked = IsClipboardFormatAvailable(kExcluded) != 0;
        bool password = false;
        if (OpenClipboard(m_window) != 0) {
            password = ClipboardText() == kPassword;
            CloseClipboard();
        }
        m_updates.push_back(QStringLiteral("%1 %2").arg(
            password ? QLatin1String("password") : QLatin1String("other"),
            marked ? QLatin1String("marked") : QLatin1String("unmarked")));
    }

    HWND m_window = nullptr;
    bool m_listening = false;
    QStringList m_updates;
};

// Holds the clipboard open from a thread of its own while it lives, as a
// slow clipboard manager may: nobody else can set it meanwhile.
class ClipboardHeldOpen final {
public:
    ClipboardHeldOpen() {
        m_holder = std::thread([this] {
            // Opened for a window: Wine lets anyone open the clipboard
            // again for no window, as its holder did.
            HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
            const bool open = window != nullptr && OpenClipboard(window) != 0;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_open = open;
                m_state = State::Holding;
            }
            m_changed.notify_all();
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_state == State::Releasing; });
            if (open)
                CloseClipboard();
            if (window != nullptr)
                DestroyWindow(window);
        });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state != State::Starting; });
    }
    ~ClipboardHeldOpen() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_state = State::Releasing;
        }
        m_changed.notify_all();
        m_holder.join();
    }
    Q_DISABLE_COPY_MOVE(ClipboardHeldOpen)
    bool isOpen() const { return m_open; }

private:
    enum class State { Starting, Holding, Releasing };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Starting;
    bool m_open = false;
    std::thread m_holder;
};

// Copies out of the box the way the row names.
void CopyOut(QWidget* window, QWidget* box, const QString& how) {
    if (how == QLatin1String("Ctrl+C"))
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    else if (how == QLatin1String("Ctrl+Insert"))
        QTest::keyClick(box, Qt::Key_Insert, Qt::ControlModifier);
    else if (how == QLatin1String("Ctrl+X"))
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    else if (how == QLatin1String("Shift+Del"))
        QTest::keyClick(box, Qt::Key_Delete, Qt::ShiftModifier);
    else if (how == QLatin1String("menu Copy"))
        vaskerel::testing::ChooseFromMenu(box, "&Copy");
    else if (how == QLatin1String("menu Cut"))
        vaskerel::testing::ChooseFromMenu(box, "Cu&t");
    else // the box's Copy button
        QTest::mouseClick(window->findChild<QAbstractButton*>(how), Qt::LeftButton);
}

bool Cuts(const QString& how) {
    return how == QLatin1String("Ctrl+X") || how == QLatin1String("Shift+Del") ||
           how == QLatin1String("menu Cut");
}

// Whether the clipboard holds the password with the privacy formats, each
// a DWORD of 0 (the clipboard may round the block up); empty when so.
QString MissingFromClipboard() {
    const OpenClipboardForReading clipboard;
    if (!clipboard.isOpen())
        return QStringLiteral("the clipboard could not be opened");
    if (ClipboardText() != kPassword)
        return QStringLiteral("text: ") + ClipboardText();
    for (const std::wstring& name : kPrivacyFormats) {
        const std::optional<QByteArray> bytes = ClipboardBytes(name);
        if (!bytes.has_value() || bytes->size() < 4 || bytes->left(4) != QByteArray(4, '\0'))
            return QString::fromStdWString(name) + QStringLiteral(": ") +
                   (bytes ? QString::fromLatin1(bytes->toHex()) : QStringLiteral("missing"));
    }
    return QString();
}

} // namespace

class ClipboardFormatsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every way a password leaves a box for the clipboard, in the securer
    // on screen: one clipboard update per copy, and in it the text with
    // the formats that tell Windows' clipboard history, its cloud clipboard
    // and monitors to keep nothing.
    void everySecretCopyIsOneMarkedUpdate_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        for (const char* how :
             {"Command4", "Ctrl+C", "Ctrl+Insert", "menu Copy", "Ctrl+X", "Shift+Del", "menu Cut"})
            QTest::addRow("Text1 %s", how) << "Text1" << QString::fromLatin1(how);
        for (const char* how : {"Ctrl+C", "Ctrl+Insert", "menu Copy"})
            QTest::addRow("RichTextReport %s", how) << "RichTextReport" << QString::fromLatin1(how);
    }
    void everySecretCopyIsOneMarkedUpdate() {
        QFETCH(QString, box);
        QFETCH(QString, how);
        vaskerel::Secure window;
        vaskerel::OpenWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* control = window.findChild<QWidget*>(box);
        QVERIFY(control != nullptr);
        vaskerel::testing::FillAndSelect(control, kPassword);

        ClipboardListener listener;
        QVERIFY(listener.isListening());
        CopyOut(&window, control, how);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(listener.updatesOfOneCopy(), QStringList{QStringLiteral("password marked")});
        const QString missing = MissingFromClipboard();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        if (Cuts(how))
            QVERIFY(qobject_cast<QLineEdit*>(control)->text().isEmpty());
    }

    // While another program holds the clipboard open, a copy cannot be
    // made: the window says so, and a cut keeps the text in the box.
    void aRefusedCopyIsSaid_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"Command4", "Ctrl+X", "menu Copy"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void aRefusedCopyIsSaid() {
        QFETCH(QString, how);
        vaskerel::Secure window;
        vaskerel::testing::ScriptedMessageBox messages;
        window.SetMessageBox(messages.Operation());
        vaskerel::OpenWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* text1 = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
        vaskerel::testing::FillAndSelect(text1, kPassword);
        {
            const ClipboardHeldOpen held;
            QVERIFY(held.isOpen());
            CopyOut(&window, text1, how);
        }
        QCOMPARE(messages.Shown().size(), std::size_t{1});
        QVERIFY2(QString::fromStdString(messages.Shown().front().prompt)
                     .startsWith(QLatin1String("The clipboard is in use by another program")),
                 messages.Shown().front().prompt.c_str());
        QCOMPARE(text1->text(), kPassword);
    }

    void aPlainCopyIsLeftToTheHistory() {
        QVERIFY(vaskerel::CopyToClipboard(QStringLiteral("12"), vaskerel::ClipboardText::Plain));
        const OpenClipboardForReading clipboard;
        QVERIFY(clipboard.isOpen());
        QCOMPARE(ClipboardText(), QStringLiteral("12"));
        for (const std::wstring& name : kPrivacyFormats)
            QVERIFY2(!ClipboardBytes(name).has_value(), qPrintable(QString::fromStdWString(name)));
    }
};

VASKEREL_WINDOW_TEST_MAIN(ClipboardFormatsTest)
#include "clipboard_formats_windows_test.moc"
