// SPDX-License-Identifier: MIT

#include "shell/formwindow.h"
#include "shell/shell.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vaskerel"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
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
