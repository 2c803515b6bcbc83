// SPDX-License-Identifier: MIT

#include "bench/switching_bench.h"

#include "app/suite.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <malloc.h>

namespace vaskerel {

namespace {

// Shows whether switching windows leaves heap behind: one suite alternates between two tool
// windows, and the bytes in use after each batch are compared with a baseline taken after a
// warm-up.
double HeapInUseKiB() {
    return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

// Switches as the user does, letting the event loop paint each window and
// delete the one left behind.
void Switch(Suite& suite, int times) {
    for (int i = 0; i < times; ++i) {
        // Even i opens Generate, so an even count ends on Secure and the next batch begins with a
        // real change.
        suite.SwitchTo(i % 2 ? WindowId::Secure : WindowId::Generate);
        QApplication::processEvents();
        // processEvents() alone leaves deferred deletions pending when no event loop runs; old
        // windows would pile up and count as growth.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

void RunSwitchingBenchmark() {
    constexpr int kWarmUp = 200;
    constexpr int kStep = 500;
    constexpr int kSwitches = 2000;
    std::printf("Window switching, Generate and Secure in turn (%s)\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("%8s %14s %12s\n", "switches", "heap grew KiB", "ms / switch");
    Suite suite;
    suite.Start();
    Switch(suite, kWarmUp);
    const double base = HeapInUseKiB();
    // Growth is cumulative since the baseline, but the time covers only the latest 500 switches.
    for (int done = kStep; done <= kSwitches; done += kStep) {
        const auto start = std::chrono::steady_clock::now();
        Switch(suite, kStep);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
        std::printf("%8d %+14.1f %12.3f\n", done, HeapInUseKiB() - base, ms / kStep);
    }
}

} // namespace vaskerel
