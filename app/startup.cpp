// SPDX-License-Identifier: MIT

#include "app/startup.h"

#include "core/version.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageLogContext>
#include <QString>
#include <QStringList>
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

// Whether Qt's Wayland platform is installed where the toolkit looks for
// platforms: the folders of QT_PLUGIN_PATH and Qt's own plugin folder.
bool WaylandPlatformInstalled() {
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator());
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QDir platforms(folder + QStringLiteral("/platforms"));
        if (!platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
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
    // Qt's Wayland platform comes in a package of its own; when it is there,
    // the reason above (no compositor, say) stands alone.
    const char* hint =
        platform == "wayland" && !WaylandPlatformInstalled() ? " (is qt6-wayland installed?)" : "";
    std::fprintf(stderr, "%s: cannot show its windows on the display (platform %s): %s%s\n",
                 kPackageName, platform.isEmpty() ? "default" : platform.constData(),
                 reason.c_str(), hint);
    std::fflush(stdout);
    std::_Exit(1);
}

} // namespace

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
