// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace vaskerel {

// A box that a run writes to: read its whole text, assign its whole text.
// Assigning runs the box's change handler before it returns.
class TextSlot {
public:
    virtual ~TextSlot() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    // Assigns the text followed by `piece`: one assignment, like SetText.
    // Here the text is read back and assigned with the piece; a slot that
    // keeps its text itself appends in place.
    virtual void Append(const std::string& piece);

protected:
    TextSlot() = default;
    TextSlot(const TextSlot&) = default;
    TextSlot& operator=(const TextSlot&) = default;
};

} // namespace vaskerel
