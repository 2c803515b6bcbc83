// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

namespace vaskerel {

// A font the windows' designs name, e.g. DesignFont("MS Sans Serif", 8.25,
// true). Where the family is not installed, a metric-compatible face (for
// "Arial" and "Times New Roman", from fonts-liberation) or a clean sans face
// of the same size stands in.
QFont DesignFont(const QString& family, qreal pointSize, bool bold = false);

// The fonts the windows' designs use, each named once.

// "MS Sans Serif" 8.25 pt: the windows' interface font.
QFont SansFont();
// The same, bold: the boxes that show a password the suite has made.
QFont SansBoldFont();
// "Times New Roman" 8.25 pt bold: the generator's labels.
QFont SerifBoldFont();
// "Arial" 8.5 pt: the securer's report.
QFont ReportFont();

} // namespace vaskerel
