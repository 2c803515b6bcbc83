// SPDX-License-Identifier: MIT

#include "bench/securer_bench.h"

#include "securer/secure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <cstdio>
#include <string>

namespace vaskerel {

namespace {

constexpr int kLength = 100000;

// A pasted password without the secure form, so no question interrupts.
QString LongPassword() {
    QString text;
    text.reserve(kLength);
    const QString pattern = QStringLiteral("Lorem ipsum dolor sit amet consectetur ");
    while (text.size() < kLength)
        text += pattern;
    text.truncate(kLength);
    return text;
}

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// One press of "&Secure" with the given side, then one repaint of the window
// so the new texts are shown; returns both times in milliseconds.
struct Figures {
    double secure = 0;
    double show = 0;
};

Figures SecureOnce(Secure& window, const char* side) {
    window.findChild<QRadioButton*>(QString::fromLatin1(side))->setChecked(true);
    QElapsedTimer timer;
    timer.start();
    window.Command1_Click();
    Figures figures;
    figures.secure = Milliseconds(timer);
    timer.restart();
    window.repaint();
    QApplication::processEvents();
    figures.show = Milliseconds(timer);
    return figures;
}

} // namespace

void RunSecurerBenchmark() {
    const QString password = LongPassword();

    Secure window;
    window.SetMessageBox([](const std::string&, int, const std::string&) { return 6; });
    window.Form_Load();
    window.show();
    QApplication::processEvents();

    auto* text1 = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* text2 = window.findChild<QLineEdit*>(QStringLiteral("Text2"));
    auto* report = window.findChild<QTextEdit*>(QStringLiteral("RichTextReport"));

    std::printf("Securer, %d-character password, real window:\n", kLength);

    // The toolkit's own cost of taking and showing the text once.
    QElapsedTimer timer;
    timer.start();
    text1->setText(password);
    window.repaint();
    QApplication::processEvents();
    const double paste = Milliseconds(timer);
    std::printf("  %-47s %8.1f ms\n", "paste into the password box, show it:", paste);

    timer.restart();
    text2->setText(password);
    window.repaint();
    QApplication::processEvents();
    std::printf("  %-47s %8.1f ms\n",
                "assign it once to the suggestion box, show it:", Milliseconds(timer));
    text2->clear();

    timer.restart();
    report->setPlainText(password);
    window.repaint();
    QApplication::processEvents();
    std::printf("  %-47s %8.1f ms\n",
                "assign it once to the report box, show it:", Milliseconds(timer));
    report->clear();

    for (const char* side : {"OptionLeft", "OptionRight", "OptionBoth"}) {
        const Figures figures = SecureOnce(window, side);
        std::printf("  \"&Secure\", %-12s securing + report %8.1f ms, then showing %6.1f ms\n",
                    side + 6, figures.secure, figures.show);
    }

    // With the secure form: the question (answered Yes here) and the praise.
    text1->setText(QStringLiteral("7") + password);
    const Figures figures = SecureOnce(window, "OptionBoth");
    std::printf("  \"&Secure\", %-12s securing + report %8.1f ms, then showing %6.1f ms\n",
                "Both, digit", figures.secure, figures.show);

    window.close();
}

} // namespace vaskerel
