// SPDX-License-Identifier: MIT

#include "cli/secure.h"

#include "core/messagebox.h"
#include "core/securer/securingrun.h"
#include "core/securer/securityreport.h"
#include "core/textslot.h"
#include "platform/wipe.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace vaskerel::cli {

namespace {

// Parses the options of the secure command and runs it: a password comes in through
// streams.readInput and goes out on streams.out with drawn characters added. ParseSecure fills an
// Invocation from this table and resolves its character rule; RunSecure then hands the password to
// SecuringRun, with a string as its text box, a callback that answers its message boxes and
// another that counts its draws. The secured text is written first, then the report if asked for,
// and the entropy line last. The password is wiped once nothing needs it.
constexpr OptionSpec kSecureOptions[] = {
    {OptionId::Side, "--side", "", "SIDE", "left, right or both (default both)"},
    {OptionId::Report, "--report", "", "", "print the security report after the secured text"},
    {OptionId::IfSecure, "--if-secure", "", "WHAT",
     "for a password that already holds a digit or a\n"
     "symbol: go-on secures it anyway (default), stop\n"
     "prints an empty line in place of the secured text"},
    kLowerOption,
    kUpperOption,
    kDigitsOption,
    kSymbolsOption,
    kExcludeOption,
    kExcludeSimilarOption,
    {OptionId::Entropy, "--entropy", "", "",
     "write the bits that the added characters bring on\nstandard error"},
    kHelpOption,
    kVersionOption,
};

// No message of secure repeats an argument: any of them could be the password
// typed in the wrong place.
constexpr CommandSyntax kSecureSyntax{
    "secure: ",
    true,
    "Usage: vaskerel-cli secure [--side left|right|both] [--report]\n"
    "                           [--if-secure go-on|stop] [OPTION]...\n"
    "Read a password from standard input (all of it, less one final line feed)\n"
    "and print it on one line with the characters of three random draws added\n"
    "on the chosen side, or on each side. At a terminal, ask for it with a\n"
    "prompt and read one line without echo. A class or an exclusion chooses\n"
    "the characters drawn, each then equally likely.\n"
    "\n",
    kSecureOptions,
    std::size(kSecureOptions),
    25,
    "\n"
    "The password is never taken from an argument: the arguments of a command\n"
    "are visible to every user of the machine.\n",
    false};

// The securing run's box: it keeps its text in a buffer sized for the result
// beforehand, so appending copies only the piece and the buffer never moves;
// it wipes the text when it goes.
class StringSlot final : public TextSlot {
public:
    explicit StringSlot(std::size_t expected) { m_text.reserve(expected); }
    ~StringSlot() override { Wipe(m_text); }
    StringSlot(const StringSlot&) = delete;
    StringSlot& operator=(const StringSlot&) = delete;

    std::string Text() const override { return m_text; }
    void SetText(const std::string& text) override {
        // The old text is wiped before the new one is copied in, so `text` must not be m_text
        // itself.
        Wipe(m_text);
        m_text.append(text);
    }
    void Append(const std::string& piece) override { m_text.append(piece); }
    // Lends the text where Text makes another copy of it. The reference, and any view taken from
    // it, holds only until the text next changes or the slot goes.
    const std::string& View() const { return m_text; }

private:
    std::string m_text;
};

} // namespace

const CommandSyntax& SecureSyntax() {
    return kSecureSyntax;
}

Invocation ParseSecure(const std::vector<std::string>& arguments) {
    Invocation invocation;
    invocation.action = Action::Secure;
    invocation.command = Command::Secure;
    // The callback writes into the same `invocation` that ParseCommand holds by reference and
    // returns a copy of, so what it sets is in the result. An empty string from it means that the
    // argument was accepted.
    invocation = ParseCommand(arguments, kSecureSyntax, invocation, [&](const Argument& argument) {
        // Operands land here, among them a lone "-" and whatever follows "--".
        if (argument.option == nullptr)
            return std::string("the password is read from standard input, never from an "
                               "argument (arguments are visible to every user of the machine)");
        if (TakeRuleOption(argument, invocation.rule))
            return std::string();
        switch (argument.option->id) {
        case OptionId::Report:
            invocation.report = true;
            break;
        case OptionId::Side:
            if (argument.value == "left")
                invocation.side = SideMode::Left;
            else if (argument.value == "right")
                invocation.side = SideMode::Right;
            else if (argument.value == "both")
                invocation.side = SideMode::Both;
            else
                return std::string("--side takes left, right or both");
            break;
        case OptionId::IfSecure:
            if (argument.value == "go-on")
                invocation.ifSecure = IfSecure::GoOn;
            else if (argument.value == "stop")
                invocation.ifSecure = IfSecure::Stop;
            else
                return std::string("--if-secure takes go-on or stop");
            break;
        case OptionId::Entropy:
            invocation.entropy = true;
            break;
        default:
            break;
        }
        return std::string();
    });
    // Help, version and a refusal have replaced the action by now, and none of them needs an
    // alphabet.
    if (invocation.action != Action::Secure)
        return invocation;
    // The message names the rule's fault, never the characters given.
    RuleResolution resolution = ResolveAlphabet(invocation.rule);
    if (resolution.Refused())
        return Refused(Command::Secure, "secure: " + resolution.message);
    invocation.alphabet = std::move(resolution.alphabet);
    return invocation;
}

int RunSecure(const Invocation& invocation, Streams& streams, const DrawOperation& draw) {
    std::string password;
    if (const int error = streams.readInput(password); error != 0) {
        // The prompt's own refusals say what was wrong with the line; the C
        // library's texts for them differ from system to system.
        std::string line;
        if (error == EMSGSIZE)
            line = "password too long for a terminal; pipe it in instead";
        else if (error == EILSEQ)
            line = "cannot read standard input: the line holds an unpaired surrogate";
        else if (error == ENXIO)
            line = "cannot read standard input: the terminal went away";
        else
            line = std::string("cannot read standard input: ") + std::strerror(error);
        ErrorLine(streams.err, line);
        return ExitStatus::kInputOutput;
    }
    // One line feed goes, no more: "abc\n" becomes "abc", "abc\n\n" keeps one, and a lone "\n"
    // leaves an empty password. A carriage return before it stays part of the password.
    if (!password.empty() && password.back() == '\n')
        password.pop_back();

    // The window's two message boxes: the refusal of an empty password is
    // its message on standard error; the question is answered by --if-secure.
    bool refused = false;
    const MessageBoxOperation messageBox = [&](const std::string& prompt, MessageBoxButtons buttons,
                                               const std::string&) {
        // The question is answered without printing anything, and a No does not set `refused`:
        // with --if-secure stop the run still goes on to the output below and can end in success.
        if (buttons == MessageBoxButtons::YesNoQuestion)
            return invocation.ifSecure == IfSecure::GoOn ? MessageBoxAnswer::Yes
                                                         : MessageBoxAnswer::No;
        ErrorLine(streams.err, prompt);
        refused = true;
        return MessageBoxAnswer::Ok;
    };

    // The 6 leaves room for three one-byte characters on each side: a password of 10 bytes
    // reserves 16.
    StringSlot secured(password.size() + 6);
    int added = 0;
    // The outcome comes back through three locals: the text in `secured`, a refusal in `refused`
    // and the number of draws in `added`.
    SecuringRun(password, invocation.side, secured, messageBox, [&draw, &added] {
        ++added;
        return draw();
    });
    // Checked before the first write, so a refused run puts nothing on streams.out, not even an
    // empty line.
    if (refused) {
        Wipe(password);
        return ExitStatus::kRefused;
    }
    streams.out.Write(secured.View());
    streams.out.Put('\n');
    if (invocation.report) {
        // Written piece by piece: the report quotes both texts, and joining
        // it first would take as much memory again as the two together.
        const std::vector<ReportParagraph> paragraphs =
            SecurityReportParagraphs(password, secured.View());
        // The pieces are views, so `password` and `secured` must stay unchanged until the last one
        // is written. The break goes between paragraphs, not after the last.
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                streams.out.Write(ReportTexts::kParagraphBreak);
            for (const std::string_view piece : paragraphs[i])
                streams.out.Write(piece);
        }
        streams.out.Put('\n');
    }
    // The report was the last reader of the password; `secured` wipes its own text on return.
    Wipe(password);
    const int status = Finish(streams, ExitStatus::kSuccess);
    if (!invocation.entropy)
        return status;
    // The bits are worked out from the draws that were really made, not from a fixed 3 or 6.
    return WriteEntropyLine(streams, status, AddedEntropyBits(invocation.alphabet, added));
}

} // namespace vaskerel::cli
