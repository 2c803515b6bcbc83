// SPDX-License-Identifier: MIT

#include "bench/startup_bench.h"

#include "app/suite.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

// Measures start-up by running this same executable repeatedly as a child process. The parent
// times each run from spawn to exit and prints the median; the child brings the suite up, handles
// pending events once and leaves.
extern char** environ;

namespace vaskerel {

int StartUpOnce(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Suite suite;
    suite.Start();
    QApplication::processEvents();
    return 0;
}

void RunStartUpBenchmark() {
    constexpr int kRounds = 15;
    std::vector<double> rounds;
    char self[] = "/proc/self/exe";
    // posix_spawn wants non-const argument strings, so the constant is copied to writable storage;
    // the + 1 takes its terminating null along.
    std::vector<char> argument(kStartUpOnceArgument,
                               kStartUpOnceArgument +
                                   std::char_traits<char>::length(kStartUpOnceArgument) + 1);
    char* argv[] = {self, argument.data(), nullptr};
    for (int round = 0; round < kRounds; ++round) {
        pid_t pid = 0;
        const auto start = std::chrono::steady_clock::now();
        // Handing on environ gives the child the QT_QPA_PLATFORM that main set.
        if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0)
            return;
        int status = 0;
        waitpid(pid, &status, 0);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "start-up ended with status %d\n", status);
        rounds.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf("Start-up: toolkit and menu window shown, in a fresh process (%s)\n",
                qPrintable(QGuiApplication::platformName()));
    // Once sorted, 15 rounds have their middle at index 15 / 2 = 7.
    std::printf("  %9.1f ms (median of %d)\n", rounds[rounds.size() / 2], kRounds);
}

} // namespace vaskerel
