// SPDX-License-Identifier: MIT

#include "core/generator/generationrun.h"
#include "support/scripted_draw.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace vaskerel {
namespace {

using testing::ScriptedDraw;

// Records every report as "c:x" or "s:n", in order.
class RecordingObserver final : public GenerationObserver {
public:
    void OnCharacter(char c) override { calls.push_back(std::string("c:") + c); }
    void OnStep(int step) override { calls.push_back("s:" + std::to_string(step)); }
    // Both callbacks append to this one list, so a test sees the order between characters and
    // steps as well as within each kind.
    std::vector<std::string> calls;
};

TEST(GenerationRun, ReportsEachCharacterBeforeItsStep) {
    ScriptedDraw draw = ScriptedDraw::Numbers({32, 67, 86});
    RecordingObserver observer;
    GenerationRun(3, observer, draw.Operation());
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"c:a", "s:1", "c:0", "s:2", "c:S", "s:3"}));
    EXPECT_EQ(draw.Taken(), 3u);
}

TEST(GenerationRun, EightySixYieldsOneCharacterForEitherEntry) {
    // Each pair is a number and its entry: 86 with entry 1 gives T, with entry 0 gives S, and
    // either way one draw makes one step.
    ScriptedDraw draw{{86, 1}, {86, 0}};
    RecordingObserver observer;
    GenerationRun(2, observer, draw.Operation());
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"c:T", "s:1", "c:S", "s:2"}));
}

TEST(GenerationRun, StepsFollowTheWholePartOfTheCount) {
    struct Case {
        double count;
        int steps;
    };
    // Fractions are cut off, so 2.5 gives 2 and 0.5 gives 0. Negative counts and NaN give 0, and
    // 9999 caps everything above it, infinity included.
    const Case cases[] = {
        {1, 1},
        {2.5, 2},
        {0.5, 0},
        {0, 0},
        {-5, 0},
        {12, 12},
        {9999, 9999},
        {10000, 9999},
        {1e99, 9999},
        {std::numeric_limits<double>::infinity(), 9999},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GenerationSteps(c.count), c.steps) << "count " << c.count;
        // The script is one draw longer than the cap, so a run that took a 10000th draw would show
        // in the count taken.
        ScriptedDraw draw = ScriptedDraw::Numbers(std::vector<int>(10000, 5));
        RecordingObserver observer;
        GenerationRun(c.count, observer, draw.Operation());
        EXPECT_EQ(draw.Taken(), static_cast<std::size_t>(c.steps)) << "count " << c.count;
        const std::string last = c.steps ? "s:" + std::to_string(c.steps) : "";
        // Zero steps must leave no report; back() on an empty vector is undefined, hence the check
        // first.
        EXPECT_EQ(observer.calls.empty() ? "" : observer.calls.back(), last);
    }
}

} // namespace
} // namespace vaskerel
