// SPDX-License-Identifier: MIT

#include "shell/formwindow.h"
#include "shell/processhardening.h"
#include "shell/shell.h"
#include "shell/version.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    vaskerel::HardenProcess();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vaskerel"));
    QApplication::setApplicationVersion(QString::fromLatin1(vaskerel::kPackageVersion));
    QApplication::setDesktopFileName(QStringLiteral("vaskerel"));
    QApplication::setWindowIcon(vaskerel::FormWindow::SuiteIcon());
    // The shell ends the program itself; hiding the last window while it
    // switches windows must not.
    QApplication::setQuitOnLastWindowClosed(false);

    vaskerel::Shell shell;
    QObject::connect(&shell, &vaskerel::Shell::ended, &application, &QCoreApplication::exit);
    shell.Start();
    return QApplication::exec();
}
