// SPDX-License-Identifier: MIT

#include "gui/backdroppainter.h"

#include "core/backdrop.h"

#include <QPainter>
#include <QWidget>

namespace vaskerel {

void PaintBackdrop(QWidget& window) {
    QPainter painter(&window);
    painter.setPen(Qt::NoPen);
    const BackdropPlan plan =
        PlanBackdrop(static_cast<float>(window.width()), static_cast<float>(window.height()));
    for (const BackdropBand& band : plan.bands) {
        // Both corners belong to the band; the window clips what lies outside.
        const QRect rect(QPoint(band.left, band.top), QPoint(band.right, band.bottom));
        painter.fillRect(rect, QColor(band.red, band.green, band.blue));
    }
}

} // namespace vaskerel
