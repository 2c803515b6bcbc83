#pragma once

#include "shell/formwindow.h"

namespace vaskerel {

// The securer window, Tresmolin.
class Secure final : public FormWindow {
    Q_OBJECT

public:
    Secure();
    Q_DISABLE_COPY_MOVE(Secure)

    void Form_Load() override;
};

} // namespace vaskerel
