// SPDX-License-Identifier: MIT

#pragma once

#include "core/generator/drawnumber.h"
#include "core/messagebox.h"
#include "core/securer/secureform.h"
#include "core/textslot.h"

#include <string>

namespace vaskerel {

// The texts the securing run shows.
namespace SecuringTexts {
inline constexpr const char* kNoPasswordPrompt = "Please input your password.";
inline constexpr const char* kNoPasswordTitle = "Password Not Found";
inline constexpr const char* kSecureFormPrompt =
    "Your password has the form of a secure password. Do you wish \nto secure anyway?";
inline constexpr const char* kSecureFormTitle = "Tresmolin";
} // namespace SecuringTexts

// Pads the password with drawn characters on the chosen side or sides and
// writes the result into `secured`, one assignment per character (the
// password itself in one assignment):
//   Left:  c1 c2 c3 P      Right: P c1 c2 c3      Both: c1 c2 c3 P c4 c5 c6
// An empty password is refused with a message and leaves `secured` as it
// was. Otherwise `secured` is cleared first; a password that already has the
// secure form is padded only if the user does not answer No to the question.
void SecuringRun(const std::string& password, SideMode side, TextSlot& secured,
                 const MessageBoxOperation& messageBox, const DrawOperation& draw);

} // namespace vaskerel
