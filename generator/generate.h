#pragma once

#include "shell/formwindow.h"

namespace vaskerel {

// The generator window, Ostrevan.
class Generate final : public FormWindow {
    Q_OBJECT

public:
    Generate();
    Q_DISABLE_COPY_MOVE(Generate)

    void Form_Load() override;
};

} // namespace vaskerel
