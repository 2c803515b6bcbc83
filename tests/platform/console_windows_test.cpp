// SPDX-License-Identifier: MIT

// What the prompt makes of the console's lines and modes and what the
// standard streams make of the console's short writes, with the console
// calls scripted: a console under Wine cannot be made to hand over a lone
// surrogate, to refuse a mode or to write half a text.

#include "platform/console_windows.h"

#include <cerrno>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vaskerel {
namespace {

// A console in line mode: the lines typed, each handed over as the console
// does, as much as the reader's buffer takes and the rest at the next read;
// then the end of the input. `failAt` fails that read (counted from 1).
class ScriptedConsole {
public:
    explicit ScriptedConsole(std::vector<std::wstring> pieces, int failAt = 0)
        : m_pieces(pieces.begin(), pieces.end()), m_failAt(failAt) {}

    ConsoleRead Reader() {
        return [this](wchar_t* buffer, DWORD size, DWORD& got) -> DWORD {
            ++m_reads;
            got = 0;
            if (m_reads == m_failAt)
                return ERROR_INVALID_HANDLE;
            if (m_pieces.empty())
                return 0;
            std::wstring& piece = m_pieces.front();
            got = static_cast<DWORD>(std::min<std::size_t>(size, piece.size()));
            piece.copy(buffer, got);
            piece.erase(0, got);
            if (piece.empty())
                m_pieces.pop_front();
            return 0;
        };
    }
    // Whether everything typed has been read: nothing left for the shell.
    bool AllRead() const { return m_pieces.empty(); }
    int Reads() const { return m_reads; }

    void Type(const std::vector<std::wstring>& pieces) {
        m_pieces.insert(m_pieces.end(), pieces.begin(), pieces.end());
    }
    // FlushConsoleInputBuffer: what was typed and not read is gone.
    void Flush() { m_pieces.clear(); }

private:
    std::deque<std::wstring> m_pieces;
    int m_failAt;
    int m_reads = 0;
};

struct LineCase {
    const char* what;
    std::vector<std::wstring> typed;
    int result;
    std::string text;
};

TEST(ConsoleLine, IsTakenWholeOrRefused) {
    const std::wstring longest(kConsoleLineLimit - 1, L'x');
    const std::wstring tooLong(kConsoleLineLimit, L'x');
    const std::vector<LineCase> cases = {
        {"a line", {L"hunter2\u00e4\r\n"}, 0, "hunter2\xc3\xa4"},
        {"a line in pieces", {L"hun", L"ter2\r\n"}, 0, "hunter2"},
        {"a surrogate pair", {L"a\xd83d\xdd11\r\n"}, 0, "a\xf0\x9f\x94\x91"},
        {"a pair cut between two reads", {L"a\xd83d", L"\xdd11\r\n"}, 0, "a\xf0\x9f\x94\x91"},
        {"a line that the end of the input ends", {L"abc"}, 0, "abc"},
        {"Ctrl+Z", {L"\x1a\r\n"}, 0, ""},
        {"the end of the input", {}, 0, ""},
        {"the longest line taken", {longest + L"\r\n"}, 0, std::string(longest.size(), 'x')},
        // Not valid text: the password would change, so it is refused.
        {"a lone high surrogate at the end", {L"abc\xd83d\r\n"}, EILSEQ, ""},
        {"a lone high surrogate before a letter", {L"a\xd83d\x62\r\n"}, EILSEQ, ""},
        {"a lone low surrogate", {L"ab\xdd11\r\n"}, EILSEQ, ""},
        {"two high surrogates", {L"\xd83d\xd83d\xdd11\r\n"}, EILSEQ, ""},
        // As long as the buffer holds, or longer: it may have lost its end.
        {"a line that fills the buffer with its CR LF", {tooLong + L"\r\n"}, EMSGSIZE, ""},
        {"a line that fills the buffer, its CR LF next", {tooLong + L"xx", L"\r\n"}, EMSGSIZE, ""},
        {"a line far longer, in pieces", {std::wstring(20000, L'y') + L"\r\n"}, EMSGSIZE, ""},
    };
    for (const LineCase& line : cases) {
        SCOPED_TRACE(line.what);
        ScriptedConsole console(line.typed);
        std::string text = "left over";
        EXPECT_EQ(ReadConsoleLine(console.Reader(), text), line.result);
        EXPECT_EQ(text, line.text);
        EXPECT_TRUE(console.AllRead());
    }
}

TEST(ConsoleLine, AFailedReadIsAnError) {
    for (const int failAt : {1, 2}) {
        SCOPED_TRACE(failAt);
        ScriptedConsole console({L"abc", L"def\r\n"}, failAt);
        std::string text;
        EXPECT_EQ(ReadConsoleLine(console.Reader(), text), EIO);
        EXPECT_EQ(text, "");
    }
}

// A console for the prompt: its input mode, which it may refuse to tell or
// to change (as for a handle opened for reading alone); what was typed
// before the prompt shows; what is typed once it shows, each piece handed
// over as ScriptedConsole does; and what it shows on its screen, with the
// mode at each read.
class ScriptedPrompt {
public:
    // A console's usual mode: echo, line editing, Ctrl+C, insert and quick
    // edit mode, the mouse.
    static constexpr DWORD kUsual = 0x1f7;

    ScriptedPrompt(std::vector<std::wstring> before, std::vector<std::wstring> after,
                   int failAt = 0)
        : m_keyboard(std::move(before), failAt), m_after(std::move(after)) {}

    DWORD mode = kUsual;
    bool tellsMode = true;
    bool takesMode = true;
    std::wstring screen;
    std::vector<DWORD> readModes;

    PromptConsole Calls() {
        const ConsoleRead read = m_keyboard.Reader();
        return {
            [this](DWORD& current) {
                current = mode;
                return tellsMode;
            },
            [this](DWORD wanted) {
                if (takesMode)
                    mode = wanted;
                return takesMode;
            },
            [this] { m_keyboard.Flush(); },
            [this, read](wchar_t* buffer, DWORD size, DWORD& got) {
                readModes.push_back(mode);
                return read(buffer, size, got);
            },
            [this](std::wstring_view text) {
                screen += text;
                if (text == L"Password: ")
                    m_keyboard.Type(m_after);
            },
        };
    }
    bool AllGone() const { return m_keyboard.AllRead(); }
    int Reads() const { return m_keyboard.Reads(); }

private:
    ScriptedConsole m_keyboard;
    std::vector<std::wstring> m_after;
};

struct PromptCase {
    const char* what;
    std::vector<std::wstring> typed; // once the prompt shows
    int failAt;
    int result;
    std::string text;
};

// However the reading ends, echo was off while the line was read, the
// prompt and the line's end were all that showed, the console has its own
// mode back, and nothing typed is left for the next program to read: not
// what was typed before the prompt, nor a second line pasted with the
// password.
TEST(ConsolePrompt, ReadsWithEchoOffAndLeavesNothingTyped) {
    const std::wstring tooLong(kConsoleLineLimit, L'x');
    const std::vector<PromptCase> cases = {
        {"Enter", {L"hunter2\r\n"}, 0, 0, "hunter2"},
        {"Enter, with a second line pasted", {L"hunter2\r\n", L"next\r\n"}, 0, 0, "hunter2"},
        {"Ctrl+Z and Enter", {L"\x1a\r\n", L"next\r\n"}, 0, 0, ""},
        {"the end of the input", {}, 0, 0, ""},
        {"a line too long", {tooLong + L"\r\n", L"next\r\n"}, 0, EMSGSIZE, ""},
        {"a failed read", {L"hunter2\r\n"}, 1, EIO, ""},
    };
    for (const PromptCase& way : cases) {
        SCOPED_TRACE(way.what);
        ScriptedPrompt console({L"early"}, way.typed, way.failAt);
        std::string text = "left over";
        EXPECT_EQ(AskAtConsole(console.Calls(), text), way.result);
        EXPECT_EQ(text, way.text);
        EXPECT_EQ(console.screen, L"Password: \r\n");
        ASSERT_FALSE(console.readModes.empty());
        for (const DWORD mode : console.readModes) {
            EXPECT_EQ(mode, (ScriptedPrompt::kUsual | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) &
                                ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
        }
        EXPECT_EQ(console.mode, ScriptedPrompt::kUsual);
        EXPECT_TRUE(console.AllGone());
    }
}

// A console that will not tell its mode, or will not turn echo off, is
// not asked: no prompt, nothing read, nothing typed thrown away, an error.
TEST(ConsolePrompt, WithoutEchoOffNothingIsAsked) {
    for (const bool tells : {false, true}) {
        SCOPED_TRACE(tells ? "the mode refused" : "the mode unknown");
        ScriptedPrompt console({L"hunter2\r\n"}, {});
        console.tellsMode = tells;
        console.takesMode = false;
        std::string text = "left over";
        EXPECT_EQ(AskAtConsole(console.Calls(), text), EIO);
        EXPECT_EQ(text, "");
        EXPECT_EQ(console.screen, L"");
        EXPECT_EQ(console.Reads(), 0);
        EXPECT_FALSE(console.AllGone());
        EXPECT_EQ(console.mode, ScriptedPrompt::kUsual);
    }
}

// A console that takes at most `takes[i]` units at the i-th write, or fails
// it when that is kFails, and fails every write once they run out; `units`
// is everything it has shown.
constexpr DWORD kFails = ~DWORD{0};

struct ScriptedOutput {
    explicit ScriptedOutput(std::vector<DWORD> script) : takes(std::move(script)) {}

    std::vector<DWORD> takes;
    std::wstring units;
    std::size_t calls = 0;

    ConsoleWrite Writer() {
        return [this](const wchar_t* text, DWORD length, DWORD& written) {
            written = 0;
            if (calls == takes.size() || takes[calls] == kFails) {
                calls = std::min(calls + 1, takes.size());
                return false;
            }
            written = std::min(length, takes[calls++]);
            units.append(text, written);
            return true;
        };
    }
};

TEST(ConsoleWrite, ShortWritesGoOnUntilAllIsWritten) {
    // a, n with tilde, a key (a surrogate pair), b: 1 + 2 + 4 + 1 bytes.
    const std::string text = "a\xc3\xb1\xf0\x9f\x94\x91"
                             "b";
    ScriptedOutput console({1, 1, 1, 1, 1});
    EXPECT_EQ(WriteUtf8ToConsole(console.Writer(), text.data(), text.size()), 8);
    EXPECT_EQ(console.units, L"a\u00f1\xd83d\xdd11"
                             L"b");
}

TEST(ConsoleWrite, AFailureAfterSomeIsTheBytesOfWholeCharacters) {
    const std::string text = "a\xc3\xb1\xf0\x9f\x94\x91"
                             "b";
    struct Case {
        std::vector<DWORD> takes;
        std::ptrdiff_t result;
    };
    for (const Case& write : std::vector<Case>{
             {{1}, 1},    // a
             {{2}, 3},    // a and n with tilde
             {{1, 2}, 7}, // ... and the key's first half, which counts for all of it
             {{2, 2}, 7}, // a, n with tilde and the key
             {{2, 0}, 3}, // a write that takes nothing ends it too
         }) {
        SCOPED_TRACE(write.result);
        ScriptedOutput console(write.takes);
        EXPECT_EQ(WriteUtf8ToConsole(console.Writer(), text.data(), text.size()), write.result);
    }
}

// A caller that writes on after a failure, from the bytes it was told were
// written, never makes the console show a unit twice: a pair cut by the
// failure loses its second half, rather than showing its first one again.
TEST(ConsoleWrite, AUnitIsNeverSentTwice) {
    // a, a key (a surrogate pair), b.
    const std::string text = "a\xf0\x9f\x94\x91"
                             "b";
    struct Case {
        DWORD takes; // at the first write; the second fails, the third takes all
        std::wstring shown;
    };
    for (const Case& write : std::vector<Case>{
             {1, L"a\xd83d\xdd11"
                 L"b"},
             {2, L"a\xd83d"
                 L"b"}, // cut inside the pair
             {3, L"a\xd83d\xdd11"
                 L"b"},
         }) {
        SCOPED_TRACE(write.takes);
        ScriptedOutput console({write.takes, kFails, 100});
        std::size_t at = 0;
        for (int call = 0; call < 3 && at < text.size(); ++call) {
            const std::ptrdiff_t written =
                WriteUtf8ToConsole(console.Writer(), text.data() + at, text.size() - at);
            if (written > 0)
                at += static_cast<std::size_t>(written);
        }
        EXPECT_EQ(at, text.size());
        EXPECT_EQ(console.units, write.shown);
    }
}

TEST(ConsoleWrite, NothingWrittenIsAnError) {
    for (const std::vector<DWORD>& takes : {std::vector<DWORD>{}, std::vector<DWORD>{0}}) {
        ScriptedOutput console(takes);
        errno = 0;
        EXPECT_EQ(WriteUtf8ToConsole(console.Writer(), "abc", 3), -1);
        EXPECT_EQ(errno, EIO);
    }
}

TEST(ConsoleWrite, ACharacterCutOffAtTheEndWaitsAndBadBytesShowAsReplacements) {
    ScriptedOutput cut({100});
    EXPECT_EQ(WriteUtf8ToConsole(cut.Writer(), "ab\xf0\x9f\x94", 5), 2);
    EXPECT_EQ(cut.units, L"ab");

    ScriptedOutput bad({100});
    EXPECT_EQ(WriteUtf8ToConsole(bad.Writer(),
                                 "\xff"
                                 "a\xed\xa0\x80",
                                 5),
              5);
    EXPECT_EQ(bad.units, L"\xfffd"
                         L"a\xfffd\xfffd\xfffd");
}

} // namespace
} // namespace vaskerel
