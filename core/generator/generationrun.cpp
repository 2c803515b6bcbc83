// SPDX-License-Identifier: MIT

#include "core/generator/generationrun.h"

#include <cmath>

namespace vaskerel {

// Clamps a requested count to whole steps, then hands the observer one drawn character per step.
int GenerationSteps(double count) {
    if (!(count >= 1.0)) // also false for NaN
        return 0;
    // Tested before the cast below, since converting infinity or a huge double to int is
    // undefined.
    if (count >= kMaxGenerationSteps)
        return kMaxGenerationSteps;
    return static_cast<int>(std::floor(count));
}

void GenerationRun(double count, GenerationObserver& observer, const DrawOperation& draw) {
    const int steps = GenerationSteps(count);
    for (int step = 1; step <= steps; ++step) {
        observer.OnCharacter(CharacterFor(draw()));
        observer.OnStep(step);
    }
}

} // namespace vaskerel
