// SPDX-License-Identifier: MIT

// Renders each window of the suite to PNG from the real window classes on
// Qt's offscreen platform, for the README:
//   vaskerel_pictures OUTPUT_FOLDER
// With QT_SCALE_FACTOR=2 in the environment the pictures come out at twice
// the size. Runs use a fixed series of draws, so the pictures do not change
// from one rendering to the next and show no real password.

#include "app/suite.h"
#include "gui/begin.h"
#include "gui/generate.h"
#include "gui/look.h"
#include "gui/secure.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <cstdio>
#include <vector>

namespace {

using vaskerel::DrawnNumber;
using vaskerel::DrawOperation;

// Cycles through a fixed list of numbers, each on its first entry.
DrawOperation FixedDraws() {
    static const std::vector<int> numbers = {72, 4,  38, 60, 85, 17, 49, 9,  33, 66,
                                             90, 27, 44, 3,  57, 78, 21, 62, 87, 12};
    auto next = std::make_shared<std::size_t>(0);
    return [next]() {
        const int number = numbers[(*next)++ % numbers.size()];
        return DrawnNumber{number, 0};
    };
}

vaskerel::MessageBoxAnswer AnswerYes(const std::string&, vaskerel::MessageBoxButtons,
                                     const std::string&) {
    return vaskerel::MessageBoxAnswer::Yes;
}

[[nodiscard]] bool Save(vaskerel::FormWindow& window, const QDir& folder, const char* file) {
    QApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(file));
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    vaskerel::UseSuiteStyle();
    if (argc != 2) {
        std::fprintf(stderr, "usage: vaskerel_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    {
        vaskerel::Begin begin;
        vaskerel::OpenWindow(begin);
        ok &= Save(begin, folder, "begin.png");
    }
    {
        vaskerel::Generate generate;
        vaskerel::OpenWindow(generate);
        ok &= Save(generate, folder, "generate.png");
    }
    {
        vaskerel::Generate generate;
        generate.SetDrawOperation(FixedDraws());
        vaskerel::OpenWindow(generate);
        generate.findChild<QLineEdit*>(QStringLiteral("TextCount"))->setText(QStringLiteral("12"));
        generate.findChild<QAbstractButton*>(QStringLiteral("CommandGenerate"))->click();
        ok &= Save(generate, folder, "generate-run.png");
    }
    {
        vaskerel::Secure secure;
        vaskerel::OpenWindow(secure);
        ok &= Save(secure, folder, "secure.png");
    }
    {
        vaskerel::Secure secure;
        secure.SetDrawOperation(FixedDraws());
        secure.SetMessageBox(&AnswerYes);
        vaskerel::OpenWindow(secure);
        secure.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("sunflower"));
        secure.findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
        ok &= Save(secure, folder, "secure-run.png");
    }
    return ok ? 0 : 1;
}
