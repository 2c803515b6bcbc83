// SPDX-License-Identifier: MIT

#pragma once

#include "core/messagebox.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vaskerel::testing {

struct ShownMessage {
    std::string prompt;
    MessageBoxButtons buttons = static_cast<MessageBoxButtons>(-1);
    std::string title;
};

// A message box that records every showing and answers from a script
// (OK once the script is used up). No test ever opens a real one.
class ScriptedMessageBox {
public:
    explicit ScriptedMessageBox(std::deque<MessageBoxAnswer> answers = {})
        : m_state(std::make_shared<State>()) {
        m_state->answers = std::move(answers);
    }
    MessageBoxOperation Operation() const {
        auto state = m_state;
        return [state](const std::string& prompt, MessageBoxButtons buttons,
                       const std::string& title) {
            state->shown.push_back(ShownMessage{prompt, buttons, title});
            if (state->answers.empty())
                return MessageBoxAnswer::Ok;
            const MessageBoxAnswer answer = state->answers.front();
            state->answers.pop_front();
            return answer;
        };
    }
    const std::vector<ShownMessage>& Shown() const { return m_state->shown; }
    void Answer(MessageBoxAnswer answer) { m_state->answers.push_back(answer); }

private:
    struct State {
        std::deque<MessageBoxAnswer> answers;
        std::vector<ShownMessage> shown;
    };
    std::shared_ptr<State> m_state;
};

} // namespace vaskerel::testing
