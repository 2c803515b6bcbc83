// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <string>

namespace vaskerel {

// Buttons values a message box is asked with.
namespace MessageBoxButtons {
constexpr int kOkOnly = 0;
constexpr int kYesNo = 4;
constexpr int kQuestionIcon = 32;
constexpr int kYesNoQuestion = kYesNo + kQuestionIcon; // 36: Yes default
} // namespace MessageBoxButtons

// Codes of the button the user pressed.
namespace MessageBoxAnswer {
constexpr int kOk = 1;
constexpr int kYes = 6;
constexpr int kNo = 7;
} // namespace MessageBoxAnswer

// Shows a modal message box (prompt, buttons value, title) and returns the
// code of the button pressed. Every window reaches its message boxes through
// one of these, so tests can script the answers.
using MessageBoxOperation =
    std::function<int(const std::string& prompt, int buttons, const std::string& title)>;

} // namespace vaskerel
