// SPDX-License-Identifier: MIT

#pragma once

#include "core/generator/drawnumber.h"

namespace vaskerel {

// What a generation run reports, character by character and step by step.
class GenerationObserver {
public:
    virtual ~GenerationObserver() = default;
    // Append this character to the password.
    virtual void OnCharacter(char c) = 0;
    // Step `step` (1, 2, 3, ...) has ended.
    virtual void OnStep(int step) = 0;

protected:
    GenerationObserver() = default;
    GenerationObserver(const GenerationObserver&) = default;
    GenerationObserver& operator=(const GenerationObserver&) = default;
};

// The most characters one run makes, whatever count it is given.
constexpr int kMaxGenerationSteps = 9999;

// How many steps a count gives: its whole part, none below 1 (or for a count
// that is not a number), and at most kMaxGenerationSteps.
int GenerationSteps(double count);

// Draws one character per step and reports it, then the step's end. The
// count is read once, before the first step.
void GenerationRun(double count, GenerationObserver& observer, const DrawOperation& draw);

} // namespace vaskerel
