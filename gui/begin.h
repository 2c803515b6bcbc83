// SPDX-License-Identifier: MIT

#pragma once

#include "gui/formwindow.h"

class QPushButton;

namespace vaskerel {

// The menu window: the two tools and the exit.
class Begin final : public FormWindow {
    Q_OBJECT

public:
    Begin();
    Q_DISABLE_COPY_MOVE(Begin)

    void Form_Load() override;

    void CommandOpenGenerate_Click();
    void CommandOpenSecure_Click();
    void CommandExit_Click();

private:
    QPushButton* m_commandOpenGenerate = nullptr;
    QPushButton* m_commandOpenSecure = nullptr;
    QPushButton* m_commandExit = nullptr;
};

} // namespace vaskerel
