// SPDX-License-Identifier: MIT

#include "app/startup.h"

#include "app/commandline.h"
#include "seams/version.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vaskerel {

namespace {

QtMessageHandler g_previousHandler = nullptr;
std::vector<std::string> g_heldMessages;

std::string Line(const QMessageLogContext& context, const QString& message) {
    std::string line;
    if (context.category != nullptr && std::string(context.category) != "default") {
        line += context.category;
        line += ": ";
    }
    line += message.toLocal8Bit().toStdString();
    return line;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        g_heldMessages.push_back(Line(context, message));
        return;
    }
    // The first message usually names the reason (e.g. "could not connect to
    // display :5"); the fatal one only says that no platform could start.
    const std::string reason =
        g_heldMessages.empty() ? Line(context, message) : g_heldMessages.front();
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Qt's Wayland platform comes in a package of its own.
    const char* hint = platform == "wayland" ? " (is qt6-wayland installed?)" : "";
    std::fprintf(stderr, "%s: cannot show its windows on the display (platform %s): %s%s\n",
                 kPackageName, platform.isEmpty() ? "default" : platform.constData(),
                 reason.c_str(), hint);
    std::fflush(stdout);
    std::_Exit(1);
}

} // namespace

bool ChooseWindowSystem() {
    DisplayEnvironment environment;
    environment.qtPlatform = std::getenv("QT_QPA_PLATFORM");
    environment.display = std::getenv("DISPLAY");
    environment.waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const PlatformChoice choice = ChoosePlatform(environment);
    if (!choice.hasDisplay) {
        std::fputs(NoDisplayLine().c_str(), stderr);
        return false;
    }
    if (!choice.platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
    return true;
}

DisplayGuard::DisplayGuard() {
    g_heldMessages.clear();
    g_previousHandler = qInstallMessageHandler(HoldMessage);
}

DisplayGuard::~DisplayGuard() {
    Release();
}

void DisplayGuard::Release() {
    if (m_released)
        return;
    m_released = true;
    qInstallMessageHandler(g_previousHandler);
    for (const std::string& line : g_heldMessages)
        std::fprintf(stderr, "%s\n", line.c_str());
    g_heldMessages.clear();
}

} // namespace vaskerel
