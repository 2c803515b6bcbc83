// SPDX-License-Identifier: MIT

#include "gui/fonts.h"

#include <QStringList>

namespace vaskerel {

namespace {

// The design's point sizes: the system font's 8.25 pt, which is 11 pixels at
// 96 dots per inch, and the report's 8.5 pt.
constexpr qreal kInterfacePoints = 8.25;
constexpr qreal kReportPoints = 8.5;

void RegisterSubstitutes() {
    static const bool registered = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                    QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                                   {QStringLiteral("Liberation Serif")});
        return true;
    }();
    (void)registered;
}

} // namespace

QFont DesignFont(const QString& family, qreal pointSize, bool bold) {
    RegisterSubstitutes();
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setStyleHint(family == QLatin1String("Times New Roman") ? QFont::Serif : QFont::SansSerif);
    // Every property is the design's: none comes from the desktop's font.
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

QFont SansFont() {
    return DesignFont(QStringLiteral("MS Sans Serif"), kInterfacePoints);
}

QFont SansBoldFont() {
    return DesignFont(QStringLiteral("MS Sans Serif"), kInterfacePoints, true);
}

QFont SerifBoldFont() {
    return DesignFont(QStringLiteral("Times New Roman"), kInterfacePoints, true);
}

QFont ReportFont() {
    return DesignFont(QStringLiteral("Arial"), kReportPoints);
}

} // namespace vaskerel
