// SPDX-License-Identifier: MIT

#include "bench/generator_bench.h"

#include "app/suite.h"
#include "core/generator/drawnumber.h"
#include "core/generator/generationrun.h"
#include "gui/generate.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace vaskerel {

namespace {

// Collects the password the way the simplest caller would; nothing of it is
// printed.
class CollectingObserver final : public GenerationObserver {
public:
    void OnCharacter(char c) override { m_text.push_back(c); }
    void OnStep(int step) override { m_steps = step; }
    std::size_t Length() const { return m_text.size(); }
    int Steps() const { return m_steps; }

private:
    std::string m_text;
    // The number given by the latest step, not a count of calls. It equals the requested count
    // only if the run's last step carries that number.
    int m_steps = 0;
};

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The toolkit-free generation run with the real draw.
double CoreRunMilliseconds(int count) {
    CollectingObserver observer;
    const auto start = std::chrono::steady_clock::now();
    // The observer's string starts empty and grows during the run, so its reallocations are part
    // of the core figure.
    GenerationRun(count, observer, &DrawNumber);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // A complete run reports its last step as count and delivers one character per step. A
    // mismatch is only reported; the time is still returned.
    if (observer.Steps() != count || observer.Length() != static_cast<std::size_t>(count))
        std::fprintf(stderr, "core run of %d made %d steps\n", count, observer.Steps());
    return Milliseconds(elapsed);
}

struct WindowRun {
    double milliseconds = 0;
    int frames = 0;
    long faults = 0; // pages the kernel had to map in during the run
};

// The counter covers the whole process since its start, so only the difference between two
// readings says something about one run.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The same run through the generator window's button handler.
WindowRun RunInWindow(int count) {
    Generate window;
    OpenWindow(window);
    QApplication::processEvents(); // first paint, outside the measurement
    // The box is found by its object name, so renaming it in the window has to be followed here.
    auto* countBox = window.findChild<QLineEdit*>(QStringLiteral("TextCount"));
    countBox->setText(QString::number(count));
    // Handles the events that the new text caused before the clock starts.
    QApplication::processEvents();

    // Read outside the two clock readings, so that the system call does not count in the time.
    const long faults = MinorFaults();
    const auto start = std::chrono::steady_clock::now();
    // The handler is called directly, with no click event. The time ends when it returns, so the
    // text check below relies on the run being finished by then.
    window.CommandGenerate_Click();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const long faulted = MinorFaults() - faults;

    auto* outputBox = window.findChild<QLineEdit*>(QStringLiteral("TextOutput"));
    if (outputBox->text().size() != count)
        std::fprintf(stderr, "window run of %d shows %lld characters\n", count,
                     static_cast<long long>(outputBox->text().size()));
    return WindowRun{Milliseconds(elapsed), window.FramesPresented(), faulted};
}

// Sorts its own copy. The list must not be empty; of 7 values it returns the fourth smallest.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// Each figure is the median of several rounds; every window round opens a
// fresh window, as a user does.
void RunGeneratorBenchmark() {
    constexpr int kRounds = 7;
    std::printf("Generation run, median of %d rounds (offscreen)\n", kRounds);
    std::printf("%6s %10s %10s %7s %7s %13s %7s\n", "count", "core ms", "window ms", "ratio",
                "frames", "ms per frame", "faults");
    for (int count : {12, 999, 9999}) {
        std::vector<double> core;
        std::vector<double> window;
        std::vector<double> frames;
        std::vector<double> faults;
        // Core and window runs alternate, so a change in the machine's speed affects both columns.
        for (int round = 0; round < kRounds; ++round) {
            core.push_back(CoreRunMilliseconds(count));
            const WindowRun run = RunInWindow(count);
            window.push_back(run.milliseconds);
            frames.push_back(run.frames);
            faults.push_back(static_cast<double>(run.faults));
        }
        const double coreMs = Median(core);
        const double windowMs = Median(window);
        const double frameCount = Median(frames);
        // The ratio and the time per frame are quotients of medians: a median of 90 ms with 6
        // frames prints 15.00 ms per frame.
        std::printf("%6d %10.3f %10.3f %7.2f %7.0f %13.2f %7.0f\n", count, coreMs, windowMs,
                    windowMs / coreMs, frameCount, windowMs / frameCount, Median(faults));
    }
}

} // namespace vaskerel
