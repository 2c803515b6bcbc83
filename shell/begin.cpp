// SPDX-License-Identifier: MIT

#include "shell/begin.h"

#include "shell/controls.h"
#include "shell/look.h"
#include "shell/twips.h"

#include <QPushButton>

namespace vaskerel {

// Offers a column of three buttons, two that ask for another window and one that asks to exit. The
// constructor builds and connects them; the click handlers only emit a signal, so the switching or
// closing itself is left to whoever receives it.
Begin::Begin() : FormWindow(QStringLiteral("Vaskerel 1.0"), QSize(3900, 1575), Qt::white) {
    setObjectName(QStringLiteral("Begin"));
    // Rows repeat every 480 twips, a height of 375 plus a gap of 105, so the tops are 120, 600 and
    // 1080.
    m_commandOpenGenerate = MakeButton(this, "CommandOpenGenerate", QStringLiteral("&Ostrevan 2.0"),
                                       TwipsRect(120, 120, 3615, 375));
    m_commandOpenSecure = MakeButton(this, "CommandOpenSecure", QStringLiteral("&Tresmolin 2.0"),
                                     TwipsRect(120, 600, 3615, 375));
    m_commandExit = MakeButton(this, "CommandExit", QStringLiteral("&Exit Vaskerel 1.0"),
                               TwipsRect(120, 1080, 3615, 375));

    // Set after MakeButton, so that it replaces the palette the button was made with.
    m_commandOpenGenerate->setPalette(WhiteButtonPalette());

    SetTabOrder({m_commandOpenGenerate, m_commandOpenSecure, m_commandExit});

    ConnectClick(m_commandOpenGenerate, &Begin::CommandOpenGenerate_Click);
    ConnectClick(m_commandOpenSecure, &Begin::CommandOpenSecure_Click);
    ConnectClick(m_commandExit, &Begin::CommandExit_Click);
}

void Begin::Form_Load() {
    CentreOnScreen();
}

void Begin::CommandOpenGenerate_Click() {
    Q_EMIT switchRequested(WindowId::Generate);
}

void Begin::CommandOpenSecure_Click() {
    Q_EMIT switchRequested(WindowId::Secure);
}

void Begin::CommandExit_Click() {
    Q_EMIT exitRequested();
}

} // namespace vaskerel
