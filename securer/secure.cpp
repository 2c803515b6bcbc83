#include "securer/secure.h"

namespace vaskerel {

Secure::Secure()
    : FormWindow(QStringLiteral("Tresmolin 2.0"), QSize(7335, 4500), QColor(192, 192, 192)) {
    setObjectName(QStringLiteral("Secure"));
}

void Secure::Form_Load() {
    CentreOnScreen();
}

} // namespace vaskerel
