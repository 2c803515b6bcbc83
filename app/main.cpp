// SPDX-License-Identifier: MIT

#include "app/startup.h"
#include "app/suite.h"
#include "core/commandline.h"
#include "core/version.h"
#include "gui/formwindow.h"
#include "gui/look.h"
#include "platform/processhardening.h"
#include "platform/streams.h"
#include "platform/windowsystem.h"

#include <QApplication>
#include <iostream>
#include <optional>

int main(int argc, char* argv[]) {
    // No core dumps and no debugger attaching: a password shown in a window
    // must not end up in a file or another process.
    vaskerel::HardenProcessOrWarn(vaskerel::kPackageName);

    // The command line is read before the toolkit starts, so --help and
    // --version work without a display.
    const vaskerel::CommandLine command = vaskerel::ParseCommandLine({argv + 1, argv + argc});
    if (command.action != vaskerel::CommandAction::RunSuite) {
        vaskerel::ReachStartingConsole();
        // The same bytes on every system: a line feed, never CR LF.
        vaskerel::UseStandardStreamsAsBytes();
    }
    if (const std::optional<int> status =
            vaskerel::FinishCommandLine(command, std::cout, std::cerr))
        return *status;
    if (!vaskerel::ChooseWindowSystem(vaskerel::kPackageName))
        return 1;
    // Before the toolkit makes its first string for a screen reader.
    vaskerel::HardenWindowProgram();

    vaskerel::DisplayGuard displayGuard;
    QApplication application(argc, argv);
    displayGuard.Release();
    vaskerel::UseSuiteStyle();
    QApplication::setApplicationName(QStringLiteral("Vaskerel"));
    QApplication::setApplicationVersion(QString::fromLatin1(vaskerel::kPackageVersion));
    QApplication::setDesktopFileName(QString::fromLatin1(vaskerel::kDesktopId));
    QApplication::setWindowIcon(vaskerel::FormWindow::SuiteIcon());
    // The suite ends the program itself; hiding the last window while it
    // switches windows must not.
    QApplication::setQuitOnLastWindowClosed(false);

    vaskerel::Suite suite;
    QObject::connect(&suite, &vaskerel::Suite::ended, &application, &QCoreApplication::exit);
    suite.Start();
    return QApplication::exec();
}
