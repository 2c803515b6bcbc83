// SPDX-License-Identifier: MIT

#include "shell/fonts.h"

#include <QStringList>

namespace vaskerel {

namespace {

// The static's initializer does the work on the first call only; later calls find it set and
// return at once.
void RegisterSubstitutes() {
    static const bool registered = [] {
        // Substitutes are tried in list order, so DejaVu Sans serves only where neither Liberation
        // Sans nor Arial is installed.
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
    // Takes a fraction, so 8.25 is not rounded to 8; the size must be above zero.
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // The hint guides matching when the named family is missing; every name but exactly "Times New
    // Roman" gets sans serif.
    font.setStyleHint(family == QLatin1String("Times New Roman") ? QFont::Serif : QFont::SansSerif);
    // Every property is the design's: none comes from the desktop's font.
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

} // namespace vaskerel
