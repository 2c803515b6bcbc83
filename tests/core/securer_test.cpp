// SPDX-License-Identifier: MIT

#include "core/generator/charactertable.h"
#include "core/securer/secureform.h"
#include "core/securer/securingrun.h"
#include "core/securer/securityreport.h"
#include "support/expected_report.h"
#include "support/scripted_draw.h"
#include "support/scripted_message_box.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vaskerel {
namespace {

using testing::ExpectedReport;
using testing::ScriptedDraw;
using testing::ScriptedMessageBox;

// A box that keeps its text and records every value assigned to it.
class RecordingSlot final : public TextSlot {
public:
    // The starting text is set without going through SetText, so Text() returns it but `assigned`
    // has no entry for it. A test can therefore tell it apart from what the code under test wrote.
    explicit RecordingSlot(std::string text = {}) : m_text(std::move(text)) {}
    std::string Text() const override { return m_text; }
    void SetText(const std::string& text) override {
        m_text = text;
        assigned.push_back(text);
    }
    // Each entry is the whole text of one assignment, in order, so comparing the list pins the
    // intermediate steps as well as the final text.
    std::vector<std::string> assigned;

private:
    std::string m_text;
};

// ---- HasSecureForm -------------------------------------------------------

TEST(HasSecureForm, EachListedCharacterAloneGivesTheForm) {
    // The size is asserted first because an empty list would let the loop below pass without
    // testing a character.
    ASSERT_EQ(SecureFormCharacters.size(), 39u);
    for (const char c : SecureFormCharacters)
        EXPECT_TRUE(HasSecureForm(std::string(1, c)))
            << "code " << int(static_cast<unsigned char>(c));
}

TEST(HasSecureForm, EveryOtherByteAloneDoesNot) {
    // The count also rules out a repeated character in the list: 39 entries with one repeat would
    // reach 38 here.
    int withForm = 0;
    for (int code = 0; code < 256; ++code) {
        // With the length given explicitly, code 0 makes a text of one NUL byte rather than an
        // empty text.
        const std::string text(1, static_cast<char>(code));
        const bool listed =
            SecureFormCharacters.find(static_cast<char>(code)) != std::string_view::npos;
        EXPECT_EQ(HasSecureForm(text), listed) << "code " << code;
        withForm += HasSecureForm(text) ? 1 : 0;
    }
    EXPECT_EQ(withForm, 39);
}

TEST(HasSecureForm, TextsWithoutTheForm) {
    for (const char* text :
         {"", "a", "Z", " ", "\"", "\\", "|", "Password With Spaces", "say \"hi\" \\ | now",
          "\xc3\xa9t\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x94\x91 key", "\t\n"})
        EXPECT_FALSE(HasSecureForm(text)) << "case #" << std::string(text).size();
}

TEST(HasSecureForm, ACharacterAnywhereInTheText) {
    for (const char* text : {"7abc", "abc`", "ab'cd", "it&s", "caf\xc3\xa9!", "   ?   ", "0"})
        EXPECT_TRUE(HasSecureForm(text)) << "length " << std::string(text).size();
    // The one listed character comes last, after 100000 letters, so a search that stops early
    // would miss it.
    EXPECT_TRUE(HasSecureForm(std::string(100000, 'a') + "1"));
}

TEST(HasSecureForm, DiffersFromTheCharacterTable) {
    // The table holds the vertical line and the backslash, which give no
    // secure form, and lacks the grave accent, which does.
    EXPECT_FALSE(HasSecureForm(std::string(CharactersFor(30))));
    EXPECT_FALSE(HasSecureForm(std::string(CharactersFor(31))));
    for (int n = 1; n <= 29; ++n)
        EXPECT_TRUE(HasSecureForm(std::string(CharactersFor(n)))) << "number " << n;
}

// ---- SecuringRun ---------------------------------------------------------

// Draws 2 (!), 32 (a), 92 (Z), 58 (1), 30 (|), 86 (T: second entry).
ScriptedDraw SixDraws() {
    // The second value of a pair picks among characters that share a number: {86, 0} would give S,
    // {86, 1} gives T. A one-sided run takes the first three pairs, a run for both sides takes all
    // six.
    return ScriptedDraw({{2, 0}, {32, 0}, {92, 0}, {58, 0}, {30, 0}, {86, 1}});
}

struct SideCase {
    SideMode side;
    std::vector<std::string> assigned;
    // How many of the six scripted draws the run must consume, three for each side it fills.
    std::size_t draws;
};

// The slot is cleared first, then grows by one character or by the whole password per assignment.
// Both sides make 8 assignments: the clearing, three characters, the password and three more. With
// SideMode::None the clearing is all that happens, and the password is not written.
TEST(SecuringRun, AssignsInTheDesignedSequenceForEverySide) {
    const std::string p = "pass word";
    const std::vector<SideCase> cases = {
        {SideMode::Left, {"", "!", "!a", "!aZ", "!aZpass word"}, 3},
        {SideMode::Right, {"", "pass word", "pass word!", "pass word!a", "pass word!aZ"}, 3},
        {SideMode::Both,
         {"", "!", "!a", "!aZ", "!aZpass word", "!aZpass word1", "!aZpass word1|",
          "!aZpass word1|T"},
         6},
        {SideMode::None, {""}, 0},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        RecordingSlot slot("old result");
        ScriptedMessageBox box;
        // The script is made anew for each case, so every case starts from the first draw and its
        // count starts at 0.
        ScriptedDraw draw = SixDraws();
        SecuringRun(p, c.side, slot, box.Operation(), draw.Operation());
        EXPECT_EQ(slot.assigned, c.assigned);
        EXPECT_EQ(draw.Taken(), c.draws);
        EXPECT_TRUE(box.Shown().empty());
    }
}

// The check for an empty password comes before the clearing of the slot, so an earlier result
// survives. Changing that order would put "" into `assigned`.
TEST(SecuringRun, EmptyPasswordShowsTheMessageAndTouchesNothing) {
    RecordingSlot slot("earlier result");
    ScriptedMessageBox box;
    ScriptedDraw draw = SixDraws();
    SecuringRun("", SideMode::Both, slot, box.Operation(), draw.Operation());
    ASSERT_EQ(box.Shown().size(), 1u);
    EXPECT_EQ(box.Shown()[0].prompt, "Please input your password.");
    EXPECT_EQ(box.Shown()[0].buttons, MessageBoxButtons::OkOnly);
    EXPECT_EQ(box.Shown()[0].title, "Password Not Found");
    // An empty list is stricter than the unchanged text checked next: it also rules out clearing
    // the slot and putting the old text back.
    EXPECT_TRUE(slot.assigned.empty());
    EXPECT_EQ(slot.Text(), "earlier result");
    EXPECT_EQ(draw.Taken(), 0u);
}

// The apostrophe in "it's" brings up the question. Answering No still costs the earlier result, as
// the slot is cleared once, but no character is drawn.
TEST(SecuringRun, SecureFormAsksAndNoLeavesTheSlotEmpty) {
    RecordingSlot slot("earlier result");
    ScriptedMessageBox box({MessageBoxAnswer::No});
    ScriptedDraw draw = SixDraws();
    SecuringRun("it's", SideMode::Both, slot, box.Operation(), draw.Operation());
    ASSERT_EQ(box.Shown().size(), 1u);
    EXPECT_EQ(box.Shown()[0].prompt, "Your password has the form of a secure password. Do you "
                                     "wish \nto secure anyway?");
    EXPECT_EQ(box.Shown()[0].buttons, MessageBoxButtons::YesNoQuestion);
    EXPECT_EQ(box.Shown()[0].title, "Tresmolin");
    EXPECT_EQ(slot.assigned, std::vector<std::string>{""});
    EXPECT_EQ(draw.Taken(), 0u);
}

TEST(SecuringRun, AnyAnswerButNoGoesOnAsWithoutTheQuestion) {
    // The plain numbers are cast to the answer type to show that the run singles out No instead of
    // looking for Yes. Each of them must lead to the same five assignments.
    for (int code : {static_cast<int>(MessageBoxAnswer::Yes),
                     static_cast<int>(MessageBoxAnswer::Ok), 0, 2, 8, -1}) {
        SCOPED_TRACE(code);
        const auto answer = static_cast<MessageBoxAnswer>(code);
        RecordingSlot slot;
        ScriptedMessageBox box({answer});
        ScriptedDraw draw = SixDraws();
        SecuringRun("&1", SideMode::Left, slot, box.Operation(), draw.Operation());
        EXPECT_EQ(box.Shown().size(), 1u);
        EXPECT_EQ(slot.assigned, (std::vector<std::string>{"", "!", "!a", "!aZ", "!aZ&1"}));
    }
}

TEST(SecuringRun, PasswordGoesInUnchanged) {
    // Spaces, quotes, backslashes, vertical lines and characters beyond ASCII
    // give no question and pass through byte for byte.
    const std::string p = "  \"caf\xc3\xa9\" \\ | \xf0\x9f\x94\x91  ";
    RecordingSlot slot;
    ScriptedMessageBox box;
    // The first three numbers go to the left and give \, ? and ?, as 27 and 29 both stand for the
    // question mark. The last three go to the right and give ', . and A.
    ScriptedDraw draw = ScriptedDraw::Numbers({31, 27, 29, 22, 26, 68});
    SecuringRun(p, SideMode::Both, slot, box.Operation(), draw.Operation());
    EXPECT_TRUE(box.Shown().empty());
    EXPECT_EQ(slot.Text(), "\\??" + p + "'.A");
}

TEST(SecuringRun, EveryDrawAppendsExactlyOneCharacter) {
    // A side always holds three characters, whatever number is drawn.
    for (int n = kLowestNumber; n <= kHighestNumber; ++n) {
        // Entry 1 is tried for every number, including those that have a single character, and
        // must still yield exactly one.
        for (int entry : {0, 1}) {
            RecordingSlot slot;
            ScriptedMessageBox box;
            ScriptedDraw draw({{n, entry}, {n, entry}, {n, entry}});
            SecuringRun("x", SideMode::Right, slot, box.Operation(), draw.Operation());
            // Five assignments are the clearing, the password "x" and one for each of three draws;
            // the text then has 1 + 3 characters.
            ASSERT_EQ(slot.assigned.size(), 5u) << "number " << n;
            EXPECT_EQ(slot.Text().size(), 4u) << "number " << n;
        }
    }
}

// ---- SecurityReport -------------------------------------------------------

TEST(SecurityReport, SecureFormGetsThePraiseAlone) {
    RecordingSlot slot("an earlier report");
    // The digit 3 gives this password the secure form, so the report is one assignment that
    // replaces the earlier text.
    SecurityReport("s3cret", "", slot);
    EXPECT_EQ(slot.assigned, std::vector<std::string>{"Good job on keeping your password secure."});
}

TEST(SecurityReport, OtherPasswordsGetThreeParagraphsInThreeAssignments) {
    RecordingSlot slot("an earlier report");
    // The secured text holds a "!" and so has the secure form itself, yet the long report appears:
    // the choice rests on the password alone.
    SecurityReport("pass word", "!aZpass word", slot);
    ASSERT_EQ(slot.assigned.size(), 3u);
    EXPECT_EQ(slot.assigned[0], "Remember, when making passwords add symbols or numbers to them.");
    EXPECT_EQ(slot.assigned[1],
              "Remember, when making passwords add symbols or numbers to them.\n\nTry not to "
              "create your passwords with common names or business names. If you do add symbols "
              "or numbers to the password.");
    EXPECT_EQ(slot.assigned[2], ExpectedReport("pass word", "!aZpass word"));
}

// None of these passwords has the secure form, the empty one included, so each takes the path of
// the long report. Quotes in the secured text must come through as they are.
TEST(SecurityReport, EmptyTextsAndUnescapedQuotes) {
    struct Case {
        std::string password, secured;
    };
    for (const Case& c : std::vector<Case>{{"", ""},
                                           {"", "left over"},
                                           {"abc", ""},
                                           {"abc", "'(abc)'"},
                                           {"caf\xc3\xa9", "caf\xc3\xa9?!"}}) {
        RecordingSlot slot;
        SecurityReport(c.password, c.secured, slot);
        EXPECT_EQ(slot.Text(), ExpectedReport(c.password, c.secured));
    }
}

TEST(SecurityReport, AppendsToWhatTheBoxGivesBack) {
    // A box that hands its text back in a form of its own: the report builds
    // on that, not on what it assigned.
    class ShoutingSlot final : public TextSlot {
    public:
        std::string Text() const override { return "[" + m_text + "]"; }
        void SetText(const std::string& text) override { m_text = text; }
        // Public, so that the test can read what was assigned without the brackets that Text()
        // adds.
        std::string m_text;
    } slot;
    SecurityReport("abc", "xyz", slot);
    // Two brackets show two readings: the second assignment starts from "[Remember,...]", and the
    // third wraps that result again. The bracket closed after "password." comes from the last
    // reading.
    EXPECT_EQ(slot.m_text.rfind("[[Remember,", 0), 0u);
    EXPECT_NE(slot.m_text.find("password.]\n\nThe common"), std::string::npos);
}

TEST(SecurityReport, TwiceInARowGivesTheSameText) {
    // "abc" takes the long report and "abc1" the praise. In both, the first assignment must
    // replace the text left by the run before, or the second report would be longer.
    for (const char* password : {"abc", "abc1"}) {
        RecordingSlot slot;
        SecurityReport(password, "xyzabc", slot);
        const std::string first = slot.Text();
        SecurityReport(password, "xyzabc", slot);
        EXPECT_EQ(slot.Text(), first);
    }
}

} // namespace
} // namespace vaskerel
