// SPDX-License-Identifier: MIT

// The securing run and its report (core/securer/) on any password, side,
// answer and draws, against a model of what they assign: the series of
// texts the secured box holds after each assignment, the messages asked,
// the draws taken, and the report's texts, written out here from the rule.
// The input: a byte for the side, one for the answer and the kind of box,
// six for the draws, then the password.

#include "core/securer/securingrun.h"
#include "core/securer/securityreport.h"
#include "fuzz/fuzzing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using vaskerel::DrawnNumber;
using vaskerel::MessageBoxAnswer;
using vaskerel::MessageBoxButtons;
using vaskerel::SideMode;

// A box that keeps every text assigned to it, in order. One kind appends
// in place; the other reads its text back and assigns it whole, as the
// base class does.
class RecordingSlot final : public vaskerel::TextSlot {
public:
    RecordingSlot(std::string text, bool appendsInPlace)
        : m_text(std::move(text)), m_appendsInPlace(appendsInPlace) {}

    std::string Text() const override { return m_text; }
    void SetText(const std::string& text) override {
        m_text = text;
        assigned.push_back(m_text);
    }
    void Append(const std::string& piece) override {
        if (!m_appendsInPlace) {
            TextSlot::Append(piece);
            return;
        }
        m_text += piece;
        assigned.push_back(m_text);
    }

    std::vector<std::string> assigned;

private:
    std::string m_text;
    bool m_appendsInPlace;
};

struct Asked {
    std::string prompt;
    MessageBoxButtons buttons;
    std::string title;
    bool operator==(const Asked& other) const {
        return prompt == other.prompt && buttons == other.buttons && title == other.title;
    }
};

// The character of each number from 1 to 92, its first entry; 86 has "T"
// as its second.
constexpr std::string_view kCharacters = "~!@#$%^&*()_-+=[]{}:;'<>,.?/?|\\"
                                         "abcdefghijklmnopqrstuvwxyz"
                                         "1234567890"
                                         "ABCDEFGHIJKLMNOPQRSUVWXYZ";

char ModelCharacter(const DrawnNumber& draw) {
    if (draw.number == 86 && draw.entry == 1)
        return 'T';
    return kCharacters[static_cast<std::size_t>(draw.number - 1)];
}

// A digit or one of 29 symbols; not the space, the double quote, the
// backslash, the vertical line or a letter.
bool ModelSecureForm(std::string_view text) {
    for (const char c : text) {
        if ((c >= '0' && c <= '9') ||
            std::string_view("~`!@#$%^&*()-_+=[]{}:;',./?<>").find(c) != std::string_view::npos)
            return true;
    }
    return false;
}

std::vector<std::string> ModelReport(const std::string& password, const std::string& secured) {
    if (ModelSecureForm(password))
        return {"Good job on keeping your password secure."};
    const std::string first = "Remember, when making passwords add symbols or numbers to them.";
    const std::string second =
        first +
        "\n\nTry not to create your passwords with common names or business names. If you do "
        "add symbols or numbers to the password.";
    const std::string third =
        second +
        "\n\nThe common hacker can easily guess passwords unless there are numbers or symbols "
        "in the password. By adding numbers and symbols it makes it nearly impossible for a "
        "hacker to guess the password. The password '" +
        password + "' can be easily guessed but the password '" + secured +
        "' cannot be guessed as easily. The more symbols and numbers the more secure it is.";
    return {first, second, third};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vaskerel::fuzz::Bytes in(data, size);
    const auto side = static_cast<SideMode>(in.Byte() % 4);
    const std::uint8_t choices = in.Byte();
    const MessageBoxAnswer answer = (choices & 1) ? MessageBoxAnswer::No : MessageBoxAnswer::Yes;
    const bool appendsInPlace = (choices & 2) != 0;
    std::vector<DrawnNumber> draws;
    for (int i = 0; i < 6; ++i) {
        const std::uint8_t b = in.Byte();
        DrawnNumber draw;
        draw.number = 1 + b % 92;
        draw.entry = draw.number == 86 ? (b / 92) % 2 : 0;
        draws.push_back(draw);
    }
    std::size_t rest = 0;
    const std::uint8_t* bytes = in.Rest(rest);
    const std::string password(reinterpret_cast<const char*>(bytes), rest);

    std::vector<Asked> asked;
    const vaskerel::MessageBoxOperation messageBox =
        [&](const std::string& prompt, MessageBoxButtons buttons, const std::string& title) {
            asked.push_back({prompt, buttons, title});
            return buttons == MessageBoxButtons::OkOnly ? MessageBoxAnswer::Ok : answer;
        };
    std::size_t drawn = 0;
    const vaskerel::DrawOperation draw = [&] {
        VASKEREL_FUZZ_CHECK(drawn < draws.size());
        return draws[drawn++];
    };
    RecordingSlot secured("left from before", appendsInPlace);
    vaskerel::SecuringRun(password, side, secured, messageBox, draw);

    // The model: an empty password is refused and nothing assigned; else
    // the box is emptied, a password of secure form asked about, and on any
    // answer but No padded with one assignment a character.
    std::vector<Asked> modelAsked;
    std::vector<std::string> modelAssigned;
    std::size_t modelDrawn = 0;
    if (password.empty()) {
        modelAsked.push_back(
            {"Please input your password.", MessageBoxButtons::OkOnly, "Password Not Found"});
    } else {
        modelAssigned.push_back("");
        bool goOn = true;
        if (ModelSecureForm(password)) {
            modelAsked.push_back({"Your password has the form of a secure password. Do you wish "
                                  "\nto secure anyway?",
                                  MessageBoxButtons::YesNoQuestion, "Tresmolin"});
            goOn = answer != MessageBoxAnswer::No;
        }
        std::string text;
        const auto assign = [&](const std::string& piece) {
            text += piece;
            modelAssigned.push_back(text);
        };
        const auto pad = [&](int characters) {
            for (int i = 0; i < characters; ++i)
                assign(std::string(1, ModelCharacter(draws[modelDrawn++])));
        };
        if (goOn && side == SideMode::Left) {
            pad(3);
            assign(password);
        } else if (goOn && side == SideMode::Right) {
            assign(password);
            pad(3);
        } else if (goOn && side == SideMode::Both) {
            pad(3);
            assign(password);
            pad(3);
        }
    }
    VASKEREL_FUZZ_CHECK(asked == modelAsked);
    VASKEREL_FUZZ_CHECK(secured.assigned == modelAssigned);
    VASKEREL_FUZZ_CHECK(drawn == modelDrawn);
    VASKEREL_FUZZ_CHECK(secured.Text() ==
                        (password.empty() ? "left from before" : modelAssigned.back()));

    // The report on what the run left, assigned paragraph by paragraph.
    const std::string securedText = secured.Text();
    RecordingSlot report("left from before", appendsInPlace);
    vaskerel::SecurityReport(password, securedText, report);
    const std::vector<std::string> modelReport = ModelReport(password, securedText);
    VASKEREL_FUZZ_CHECK(report.assigned == modelReport);
    std::string joined;
    for (const vaskerel::ReportParagraph& paragraph :
         vaskerel::SecurityReportParagraphs(password, securedText)) {
        if (!joined.empty())
            joined += "\n\n";
        for (const std::string_view piece : paragraph)
            joined += piece;
    }
    VASKEREL_FUZZ_CHECK(joined == modelReport.back());
    return 0;
}
