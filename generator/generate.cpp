/*
 * Builds a white window with its own title and size, centred when Form_Load runs.
 */
#include "generator/generate.h"

namespace vaskerel {

Generate::Generate() : FormWindow(QStringLiteral("Ostrevan 2.0"), QSize(7005, 2850), Qt::white) {
    setObjectName(QStringLiteral("Generate"));
}

void Generate::Form_Load() {
    CentreOnScreen();
}

} // namespace vaskerel
