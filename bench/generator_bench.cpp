#include "generator/drawnumber.h"
#include "generator/generate.h"
#include "generator/generationrun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using vaskerel::GenerationObserver;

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
    int m_steps = 0;
};

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The toolkit-free generation run with the real draw.
double CoreRunMilliseconds(int count) {
    CollectingObserver observer;
    const auto start = std::chrono::steady_clock::now();
    vaskerel::GenerationRun(count, observer, &vaskerel::DrawNumber);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (observer.Steps() != count)
        std::fprintf(stderr, "core run of %d made %d steps\n", count, observer.Steps());
    return Milliseconds(elapsed);
}

struct WindowRun {
    double milliseconds = 0;
    int frames = 0;
};

// The same run through the generator window's button handler.
WindowRun WindowRunMilliseconds(int count) {
    vaskerel::Generate window;
    window.Form_Load();
    window.show();
    QApplication::processEvents(); // first paint, outside the measurement
    auto* countBox = window.findChild<QLineEdit*>(QStringLiteral("TextCount"));
    countBox->setText(QString::number(count));
    QApplication::processEvents();

    const auto start = std::chrono::steady_clock::now();
    window.CommandGenerate_Click();
    const auto elapsed = std::chrono::steady_clock::now() - start;

    auto* outputBox = window.findChild<QLineEdit*>(QStringLiteral("TextOutput"));
    if (outputBox->text().size() != count)
        std::fprintf(stderr, "window run of %d shows %lld characters\n", count,
                     static_cast<long long>(outputBox->text().size()));
    return WindowRun{Milliseconds(elapsed), window.FramesPresented()};
}

void GeneratorSection() {
    std::printf("Generation run (best of 5 per figure)\n");
    std::printf("%6s %12s %12s %7s %7s %13s\n", "count", "core ms", "window ms", "ratio", "frames",
                "ms per frame");
    for (int count : {12, 999, 9999}) {
        double core = 1e300;
        WindowRun best{1e300, 0};
        for (int round = 0; round < 5; ++round) {
            const double c = CoreRunMilliseconds(count);
            if (c < core)
                core = c;
            const WindowRun w = WindowRunMilliseconds(count);
            if (w.milliseconds < best.milliseconds)
                best = w;
        }
        const double perFrame = best.frames > 0 ? best.milliseconds / best.frames : 0.0;
        std::printf("%6d %12.3f %12.3f %7.2f %7d %13.2f\n", count, core, best.milliseconds,
                    best.milliseconds / core, best.frames, perFrame);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    GeneratorSection();
    return 0;
}
