// SPDX-License-Identifier: MIT

#include "bench/securer_bench.h"

#include "app/suite.h"
#include "core/generator/charactertable.h"
#include "gui/secure.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <cstdio>
#include <random>
#include <string>

namespace vaskerel {

namespace {

// Passwords as users paste them: no spaces, long, and not only ASCII.
QString RepeatedLetter(int length) {
    return QString(length, QLatin1Char('w'));
}

// Characters drawn evenly from the character table (digits and symbols
// included, so the securing run asks its question and the report praises).
QString TableCharacters(int length) {
    std::mt19937 random(8);
    std::uniform_int_distribution<int> number(1, 92);
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        for (const char c : CharactersFor(number(random)))
            text += QLatin1Char(c);
    }
    text.truncate(length);
    return text;
}

// Letters of several scripts and an emoji, without digits or symbols.
QString NonAscii(int length) {
    const QString pattern = QStringLiteral("p\u00e4\u00dfw\u00f6rt\u043f\u0430\u0440\u043e\u043b"
                                           "\u044c\u5bc6\u7801\U0001F511\u03ba\u03bb\u03b5\u03b9"
                                           "\u03b4\u03af");
    QString text;
    text.reserve(length + pattern.size());
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    if (text.back().isHighSurrogate()) // keep the emoji whole
        text.back() = QLatin1Char('x');
    return text;
}

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Lays out and paints the whole window now, as showing it on a screen would.
void Show(QWidget& window) {
    QApplication::processEvents();
    window.repaint();
    QApplication::processEvents();
}

struct Figures {
    double paste = 0;  // clipboard into the password box, shown
    double secure = 0; // the securing run (CommandSecuringRun_Click)
    double report = 0; // the report (CommandReportRun_Click)
    double show = 0;   // laying out and painting the result
    bool whole = false;
};

Figures Measure(const QString& password, const char* side) {
    Secure window;
    window.SetMessageBox([](const std::string&, MessageBoxButtons, const std::string&) {
        return MessageBoxAnswer::Yes;
    });
    OpenWindow(window);
    Show(window);
    auto* passwordBox = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* suggestionBox = window.findChild<QLineEdit*>(QStringLiteral("Text2"));
    window.findChild<QRadioButton*>(QString::fromLatin1(side))->setChecked(true);

    Figures figures;
    QApplication::clipboard()->setText(password);
    QElapsedTimer timer;
    timer.start();
    passwordBox->setFocus();
    passwordBox->paste();
    Show(window);
    figures.paste = Milliseconds(timer);

    timer.restart();
    window.CommandSecuringRun_Click();
    figures.secure = Milliseconds(timer);
    timer.restart();
    window.CommandReportRun_Click();
    figures.report = Milliseconds(timer);
    timer.restart();
    Show(window);
    figures.show = Milliseconds(timer);

    const qsizetype pads = QLatin1String(side) == QLatin1String("OptionBoth") ? 6 : 3;
    figures.whole =
        passwordBox->text() == password && suggestionBox->text().size() >= password.size() + pads;
    QApplication::clipboard()->clear();
    window.close();
    return figures;
}

// Resident memory of this process (VmRSS), in MiB.
double ResidentMiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    long kib = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1)
            break;
    }
    std::fclose(status);
    return static_cast<double>(kib) / 1024.0;
}

struct Emptying {
    double before = 0;     // MiB resident before the paste
    double pasted = 0;     // ... after the paste and the Backspaces
    double emptied = 0;    // ... after the Delete
    double backspaces = 0; // ms per Backspace, the window painted after each
    double delete_ = 0;    // ms from the Delete to the window painted
    bool empty = false;    // the box empty, nothing to undo
};

// The user's way to empty the password box after editing a long paste:
// Ctrl+V, Backspaces, Ctrl+A, Delete. The box then overwrites its undo
// records, as many as the edits can have left.
Emptying MeasureEmptying(const QString& password, int backspaces) {
    Secure window;
    OpenWindow(window);
    Show(window);
    auto* passwordBox = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    passwordBox->setFocus();

    Emptying figures;
    figures.before = ResidentMiB();
    QApplication::clipboard()->setText(password);
    QTest::keyClick(passwordBox, Qt::Key_V, Qt::ControlModifier);
    QApplication::clipboard()->clear();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < backspaces; ++i) {
        QTest::keyClick(passwordBox, Qt::Key_Backspace);
        Show(window);
    }
    if (backspaces > 0)
        figures.backspaces = Milliseconds(timer) / backspaces;
    QTest::keyClick(passwordBox, Qt::Key_A, Qt::ControlModifier);
    Show(window);
    figures.pasted = ResidentMiB();

    timer.restart();
    QTest::keyClick(passwordBox, Qt::Key_Delete);
    Show(window);
    figures.delete_ = Milliseconds(timer);
    figures.emptied = ResidentMiB();
    figures.empty = passwordBox->text().isEmpty() && !passwordBox->isUndoAvailable();
    window.close();
    return figures;
}

} // namespace

void RunPasswordBoxEmptyingBenchmark() {
    std::printf("Password box, real window: paste, Backspaces, Ctrl+A, then Delete, which "
                "overwrites\nthe box's undo records (resident memory, VmRSS).\n");
    std::printf("  %-17s %9s %10s %12s %10s %10s %10s %9s\n", "password", "length", "Backspaces",
                "ms each", "before", "edited", "emptied", "Delete");
    const struct {
        const char* name;
        QString (*make)(int);
    } kinds[] = {{"table characters", &TableCharacters}, {"non-ASCII", &NonAscii}};
    for (const auto& kind : kinds) {
        for (const int backspaces : {0, 100}) {
            constexpr int kLength = 300000;
            const Emptying f = MeasureEmptying(kind.make(kLength), backspaces);
            std::printf("  %-17s %9d %10d %9.1f ms %6.1f MiB %6.1f MiB %6.1f MiB %6.1f ms%s\n",
                        kind.name, kLength, backspaces, f.backspaces, f.before, f.pasted, f.emptied,
                        f.delete_, f.empty ? "" : "  (not emptied!)");
        }
    }
}

void RunSecurerBenchmark() {
    struct Kind {
        const char* name;
        QString (*make)(int);
    };
    const Kind kinds[] = {
        {"one letter", &RepeatedLetter},
        {"table characters", &TableCharacters},
        {"non-ASCII", &NonAscii},
    };
    std::printf("Securer, real window: paste into \"Your Password:\" and show it, then "
                "\"&Secure\"\n(securing run + report + laying out and painting the result).\n");
    std::printf("  %-17s %9s %-6s %9s %9s %9s %9s %11s\n", "password", "length", "side", "paste",
                "securing", "report", "showing", "\"&Secure\"");
    for (const int length : {100000, 1000000}) {
        for (const Kind& kind : kinds) {
            const QString password = kind.make(length);
            for (const char* side : {"OptionLeft", "OptionRight", "OptionBoth"}) {
                const Figures f = Measure(password, side);
                std::printf("  %-17s %9d %-6s %6.0f ms %6.0f ms %6.0f ms %6.0f ms %8.0f ms%s\n",
                            kind.name, length, side + 6, f.paste, f.secure, f.report, f.show,
                            f.secure + f.report + f.show, f.whole ? "" : "  (text cut!)");
            }
        }
    }
}

} // namespace vaskerel
