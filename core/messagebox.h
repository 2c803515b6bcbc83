// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <string>

namespace vaskerel {

// The two message boxes the suite shows, by their buttons values: a value is
// the sum of the buttons (0 OK alone, 4 Yes and No) and the icon (32 the
// question mark). A value this enumeration does not name cannot reach a box.
enum class MessageBoxButtons {
    OkOnly = 0,        // OK alone, no icon
    YesNoQuestion = 36 // Yes and No, question icon, Yes the default
};

// The code of the button the user pressed.
enum class MessageBoxAnswer { Ok = 1, Yes = 6, No = 7 };

// Shows a modal message box (prompt, buttons, title) and returns the button
// pressed. Every window reaches its message boxes through one of these, so
// tests can script the answers.
using MessageBoxOperation = std::function<MessageBoxAnswer(
    const std::string& prompt, MessageBoxButtons buttons, const std::string& title)>;

} // namespace vaskerel
