// SPDX-License-Identifier: MIT

#include "core/securer/securingrun.h"

namespace vaskerel {

namespace {

// Pads a password with single draws, each turned into a character and written to the slot as its
// own assignment. The slot is cleared before the question is asked, so an answer of No leaves it
// empty rather than holding an earlier result. An empty password returns before either step.
void AppendDraw(TextSlot& slot, const DrawOperation& draw) {
    slot.Append(std::string(1, CharacterFor(draw())));
}

} // namespace

void SecuringRun(const std::string& password, SideMode side, TextSlot& secured,
                 const MessageBoxOperation& messageBox, const DrawOperation& draw) {
    if (password.empty()) {
        messageBox(SecuringTexts::kNoPasswordPrompt, MessageBoxButtons::OkOnly,
                   SecuringTexts::kNoPasswordTitle);
        return;
    }

    secured.SetText(std::string());

    if (HasSecureForm(password) &&
        messageBox(SecuringTexts::kSecureFormPrompt, MessageBoxButtons::YesNoQuestion,
                   SecuringTexts::kSecureFormTitle) == MessageBoxAnswer::No)
        return;

    switch (side) {
    case SideMode::Left:
        for (int i = 1; i <= 3; ++i)
            AppendDraw(secured, draw);
        secured.Append(password);
        break;
    case SideMode::Right:
        secured.SetText(password);
        for (int i = 1; i <= 3; ++i)
            AppendDraw(secured, draw);
        break;
    case SideMode::Both:
        for (int i = 1; i <= 6; ++i) {
            AppendDraw(secured, draw);
            // The password goes in once, after the third draw, so draws 4 to 6 land behind it.
            if (i == 3)
                secured.Append(password);
        }
        break;
    // Nothing is drawn, and the slot stays empty from the clearing above.
    case SideMode::None:
        break;
    }
}

} // namespace vaskerel
