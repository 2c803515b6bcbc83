// SPDX-License-Identifier: MIT

#pragma once

#include "core/generator/drawnumber.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vaskerel::testing {

// A draw operation that hands out the given draws in order and counts how
// many were taken; running past the script is a test failure (it throws).
class ScriptedDraw {
public:
    ScriptedDraw(std::initializer_list<DrawnNumber> draws) : m_state(std::make_shared<State>()) {
        m_state->draws.assign(draws.begin(), draws.end());
    }
    explicit ScriptedDraw(std::vector<DrawnNumber> draws) : m_state(std::make_shared<State>()) {
        m_state->draws = std::move(draws);
    }
    // Numbers alone; each falls on its first entry.
    static ScriptedDraw Numbers(const std::vector<int>& numbers) {
        std::vector<DrawnNumber> draws;
        for (int n : numbers)
            draws.push_back(DrawnNumber{n, 0});
        return ScriptedDraw(std::move(draws));
    }

    DrawOperation Operation() const {
        auto state = m_state;
        return [state]() {
            if (state->taken >= state->draws.size())
                throw std::logic_error("more draws than scripted");
            return state->draws[state->taken++];
        };
    }
    std::size_t Taken() const { return m_state->taken; }

private:
    struct State {
        std::vector<DrawnNumber> draws;
        std::size_t taken = 0;
    };
    std::shared_ptr<State> m_state;
};

} // namespace vaskerel::testing
