// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>

namespace vaskerel {

// A font the windows' designs name, e.g. DesignFont("MS Sans Serif", 8.25,
// true). Where the family is not installed, a metric-compatible face (for
// "Arial" and "Times New Roman", from fonts-liberation) or a clean sans face
// of the same size stands in.
QFont DesignFont(const QString& family, qreal pointSize, bool bold = false);

} // namespace vaskerel
