// SPDX-License-Identifier: MIT

#include "bench/cli_bench.h"
#include "bench/generator_bench.h"
#include "bench/rule_bench.h"
#include "bench/securer_bench.h"
#include "bench/startup_bench.h"
#include "bench/switching_bench.h"
#include "gui/look.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace {

// Whether the section was asked for: every section when none was named.
bool Wanted(int argc, char* argv[], const char* section) {
    if (argc < 2)
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], section) == 0)
            return true;
    }
    return false;
}

} // namespace

// Prints the suite's speed and memory figures: start-up, one section per
// tool, the password box's emptying, window switching, then the CLI and the
// site rules' draws. Named sections (startup, generator, securer, emptying,
// switching, cli, rules) print those alone; "cli" or "rules" alone starts no
// window.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], vaskerel::kStartUpOnceArgument) == 0)
        return vaskerel::StartUpOnce(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "cli") == 0) {
        vaskerel::RunCliBenchmark();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "rules") == 0) {
        vaskerel::RunRuleBenchmark();
        return 0;
    }
    QApplication application(argc, argv);
    vaskerel::UseSuiteStyle();

    const struct {
        const char* name;
        void (*run)();
    } sections[] = {{"startup", &vaskerel::RunStartUpBenchmark},
                    {"generator", &vaskerel::RunGeneratorBenchmark},
                    {"securer", &vaskerel::RunSecurerBenchmark},
                    {"emptying", &vaskerel::RunPasswordBoxEmptyingBenchmark},
                    {"switching", &vaskerel::RunSwitchingBenchmark},
                    {"cli", &vaskerel::RunCliBenchmark},
                    {"rules", &vaskerel::RunRuleBenchmark}};
    bool first = true;
    for (const auto& section : sections) {
        if (!Wanted(argc, argv, section.name))
            continue;
        if (!first)
            std::printf("\n");
        first = false;
        section.run();
    }
    return 0;
}
