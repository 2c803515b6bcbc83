// SPDX-License-Identifier: MIT

#include "bench/cli_bench.h"
#include "bench/generator_bench.h"
#include "bench/securer_bench.h"
#include "bench/startup_bench.h"
#include "bench/switching_bench.h"
#include "shell/look.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

// Prints the suite's speed and memory figures: start-up, one section per
// tool, window switching, then the CLI (alone with the argument "cli").
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], vaskerel::kStartUpOnceArgument) == 0)
        return vaskerel::StartUpOnce(argc, argv);
    // "cli" alone: the command line's figures only, without a window.
    if (argc > 1 && std::strcmp(argv[1], "cli") == 0) {
        vaskerel::RunCliBenchmark();
        return 0;
    }
    QApplication application(argc, argv);
    vaskerel::UseSuiteStyle();

    vaskerel::RunStartUpBenchmark();
    std::printf("\n");

    vaskerel::RunGeneratorBenchmark();
    std::printf("\n");
    vaskerel::RunSecurerBenchmark();
    std::printf("\n");
    vaskerel::RunSwitchingBenchmark();
    std::printf("\n");
    vaskerel::RunCliBenchmark();
    return 0;
}
