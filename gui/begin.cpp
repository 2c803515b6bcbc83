// SPDX-License-Identifier: MIT

#include "gui/begin.h"

#include "gui/controltable.h"
#include "gui/look.h"
#include "gui/twips.h"

namespace vaskerel {

Begin::Begin() : FormWindow(QStringLiteral("Vaskerel 1.0"), QSize(3900, 1575), Qt::white) {
    setObjectName(QStringLiteral("Begin"));
    using Row = ControlRow<Begin>;
    // Rows start 480 apart and are 375 high, leaving gaps of 105. The last ends at 1080 + 375 =
    // 1455, inside the window's height of 1575, so a fourth row at this spacing needs a taller
    // window.
    ControlTable<Begin>(this).Build({
        // Member, name, caption, place, tab position; then what else the row sets.
        Row(&Begin::m_commandOpenGenerate, "CommandOpenGenerate", "&Ostrevan 2.0",
            TwipsRect(120, 120, 3615, 375), 0)
            .Palette(WhiteButtonPalette)
            .On(&Begin::CommandOpenGenerate_Click),
        Row(&Begin::m_commandOpenSecure, "CommandOpenSecure", "&Tresmolin 2.0",
            TwipsRect(120, 600, 3615, 375), 1)
            .On(&Begin::CommandOpenSecure_Click),
        Row(&Begin::m_commandExit, "CommandExit", "&Exit Vaskerel 1.0",
            TwipsRect(120, 1080, 3615, 375), 2)
            .On(&Begin::CommandExit_Click),
    });
}

void Begin::Form_Load() {
    CentreOnScreen();
}

// Only emits the request: opening the other window falls to whatever is connected to the signal.
void Begin::CommandOpenGenerate_Click() {
    Q_EMIT switchRequested(WindowId::Generate);
}

void Begin::CommandOpenSecure_Click() {
    Q_EMIT switchRequested(WindowId::Secure);
}

// Does not end the program itself; with no slot connected, the click has no effect.
void Begin::CommandExit_Click() {
    Q_EMIT exitRequested();
}

} // namespace vaskerel
