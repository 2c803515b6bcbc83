// SPDX-License-Identifier: MIT

#include "bench/cli_bench.h"
#include "bench/generator_bench.h"
#include "bench/securer_bench.h"
#include "bench/switching_bench.h"
#include "shell/look.h"

#include <QApplication>
#include <cstdio>

// Prints the suite's speed and memory figures; one section per tool, window
// switching, then the CLI.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    vaskerel::UseSuiteStyle();

    vaskerel::RunGeneratorBenchmark();
    std::printf("\n");
    vaskerel::RunSecurerBenchmark();
    std::printf("\n");
    vaskerel::RunSwitchingBenchmark();
    std::printf("\n");
    vaskerel::RunCliBenchmark();
    return 0;
}
