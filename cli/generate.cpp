// SPDX-License-Identifier: MIT

#include "cli/generate.h"

#include "core/generator/ruledraw.h"
#include "core/terminaltext.h"
#include "platform/wipe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace vaskerel::cli {

namespace {

constexpr OptionSpec kGenerateOptions[] = {
    {OptionId::Operand, "", "", "LENGTH", "characters in each password, 1 to 9999 (default 16)"},
    {OptionId::Number, "--number", "-n", "COUNT",
     "how many passwords (default 1), from 1 to\n9223372036854775807 (2^63 - 1)"},
    {OptionId::Bits, "--bits", "", "N",
     "in place of LENGTH: the shortest length whose\n"
     "entropy reaches N bits (N positive, as 128 or 80.5)"},
    kLowerOption,
    kUpperOption,
    kDigitsOption,
    kSymbolsOption,
    kExcludeOption,
    kExcludeSimilarOption,
    {OptionId::EveryClass, "--every-class", "", "",
     "at least one character of every class chosen (of\n"
     "all four with none chosen) in each password"},
    {OptionId::Entropy, "--entropy", "", "",
     "write the strength of a password, in bits, on\nstandard error"},
    kHelpOption,
    kVersionOption,
};

constexpr CommandSyntax kGenerateSyntax{
    "generate: ",
    false,
    "Usage: vaskerel-cli generate [LENGTH | --bits=N] [-n COUNT] [OPTION]...\n"
    "Print COUNT random passwords, one a line, each LENGTH characters long.\n"
    "Every character is one draw from the system's cryptographic random source\n"
    "and one character of the suite's table (letters, digits and 30 symbols);\n"
    "with a class or an exclusion, one of the characters they leave, each\n"
    "equally likely.\n"
    "\n",
    kGenerateOptions,
    std::size(kGenerateOptions),
    25,
    "",
    true};

constexpr const char* kBitsExpected =
    "': a positive number of bits, whole or with a decimal fraction (128, 80.5)";

// The bits of --bits: decimal digits, with a point and more digits after it
// or not, above zero. Nothing else: no sign, exponent, space, "inf" or "nan".
[[nodiscard]] std::optional<double> ParseBits(const std::string& text) {
    const std::size_t point = text.find('.');
    const auto digitsOnly = [](std::string_view part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view whole = std::string_view(text).substr(0, point);
    if (!digitsOnly(whole) ||
        (point != std::string::npos && !digitsOnly(std::string_view(text).substr(point + 1))))
        return std::nullopt;
    double bits = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bits);
    // Beyond a double's range, a number is still a number: one too large is
    // far out of reach, one too small asks for next to nothing.
    if (error == std::errc::result_out_of_range)
        return whole.find_first_not_of('0') != std::string_view::npos
                   ? std::numeric_limits<double>::infinity()
                   : std::numeric_limits<double>::denorm_min();
    if (error != std::errc() || end != text.data() + text.size() || !(bits > 0))
        return std::nullopt;
    return bits;
}

// Spreads `lines` passwords of `length` characters, drawn one after another
// at the start of `text`, to one a line, each ending with a line feed.
void BreakIntoLines(char* text, std::uint64_t lines, std::size_t length) {
    for (std::uint64_t line = lines; line-- > 0;) {
        char* const to = text + line * (length + 1);
        std::memmove(to, text + line * length, length);
        to[length] = '\n';
    }
}

} // namespace

const CommandSyntax& GenerateSyntax() {
    return kGenerateSyntax;
}

Invocation ParseGenerate(const std::vector<std::string>& arguments) {
    Invocation invocation;
    invocation.action = Action::Generate;
    invocation.command = Command::Generate;
    std::vector<std::string> operands;
    std::optional<std::string> countText;
    std::optional<std::string> bitsText;
    invocation =
        ParseCommand(arguments, kGenerateSyntax, invocation, [&](const Argument& argument) {
            if (argument.option == nullptr) {
                operands.push_back(argument.text);
                return std::string();
            }
            if (TakeRuleOption(argument, invocation.rule))
                return std::string();
            switch (argument.option->id) {
            case OptionId::Number:
                countText = argument.value;
                break;
            case OptionId::Bits:
                bitsText = argument.value;
                break;
            case OptionId::EveryClass:
                invocation.rule.everyClass = true;
                break;
            case OptionId::Entropy:
                invocation.entropy = true;
                break;
            default:
                break;
            }
            return std::string();
        });
    if (invocation.action != Action::Generate)
        return invocation;
    if (operands.size() > 1)
        return Refused(Command::Generate, "generate: too many arguments: it takes one LENGTH");
    if (!operands.empty()) {
        const std::optional<std::int64_t> length = ParseWholeNumber(operands.front(), kMaxLength);
        if (!length)
            return Refused(Command::Generate, "generate: invalid length '" +
                                                  EscapedForTerminal(operands.front()) +
                                                  "': a whole number from 1 to 9999");
        invocation.length = static_cast<int>(*length);
    }
    if (countText) {
        const std::optional<std::int64_t> count = ParseWholeNumber(*countText, kMaxCount);
        if (!count)
            return Refused(Command::Generate,
                           "generate: invalid count '" + EscapedForTerminal(*countText) +
                               "': a whole number from 1 to " + std::to_string(kMaxCount));
        invocation.count = *count;
    }
    if (bitsText) {
        const std::optional<double> bits = ParseBits(*bitsText);
        if (!bits)
            return Refused(Command::Generate, "generate: invalid bits '" +
                                                  EscapedForTerminal(*bitsText) + kBitsExpected);
        if (!operands.empty())
            return Refused(Command::Generate,
                           "generate: a LENGTH and --bits together: give one or the other");
        invocation.bits = *bits;
    }
    RuleResolution resolution = invocation.bits > 0
                                    ? ResolveRuleForBits(invocation.rule, invocation.bits)
                                    : ResolveRule(invocation.rule, invocation.length);
    if (resolution.Refused()) {
        // Past a double's range the figure would read "inf": say it as given.
        if (resolution.refusal == RuleRefusal::BitsOutOfReach && std::isinf(invocation.bits))
            return Refused(Command::Generate, "generate: --bits: no length up to " +
                                                  std::to_string(kMaxLength) + " reaches " +
                                                  *bitsText + " bits");
        return Refused(Command::Generate, "generate: " + resolution.message);
    }
    invocation.alphabet = std::move(resolution.alphabet);
    invocation.length = resolution.length;
    return invocation;
}

namespace {

// Draws the passwords straight into the output's buffer, filling it whole
// every time: whole lines where they fit, and a line that does not fit is
// carried on in the next buffer. Without every-class the characters of
// many lines are drawn at once, as one run of characters.
void WriteDrawnLines(RuleDraw& draw, Output& out, std::size_t length, std::uint64_t linesLeft) {
    std::size_t column = 0; // characters of the current line already written
    while (linesLeft > 0 && !out.Failed()) {
        char* const room = out.Claim();
        const std::size_t size = out.Room();
        std::size_t used = 0;
        if (column > 0) {
            const std::size_t rest = std::min(length - column, size);
            draw.Fill(room, rest);
            used = rest;
            column += rest;
            if (column == length && used < size) {
                room[used++] = '\n';
                column = 0;
                --linesLeft;
            }
        }
        if (column == 0) {
            const std::uint64_t lines =
                std::min<std::uint64_t>((size - used) / (length + 1), linesLeft);
            draw.Fill(room + used, lines * length);
            BreakIntoLines(room + used, lines, length);
            used += lines * (length + 1);
            linesLeft -= lines;
            if (linesLeft > 0 && used < size) {
                column = std::min(length, size - used);
                draw.Fill(room + used, column);
                used += column;
            }
        }
        out.Commit(used);
    }
}

// The same under every-class, where each password is drawn whole (it may
// be drawn again until it holds every class): one at a time into the
// buffer, and the one that does not fit drawn aside and carried on.
void WritePasswordLines(RuleDraw& draw, Output& out, std::size_t length, std::uint64_t linesLeft) {
    std::string carried(length, '\0');
    std::size_t carriedNext = length; // where the carried password goes on
    bool carrying = false;
    while (linesLeft > 0 && !out.Failed()) {
        char* const room = out.Claim();
        const std::size_t size = out.Room();
        std::size_t used = 0;
        if (carrying) {
            const std::size_t rest = std::min(length - carriedNext, size);
            std::memcpy(room, carried.data() + carriedNext, rest);
            carriedNext += rest;
            used = rest;
            if (carriedNext == length && used < size) {
                room[used++] = '\n';
                carrying = false;
                --linesLeft;
            }
        }
        if (!carrying) {
            for (; linesLeft > 0 && size - used > length; --linesLeft) {
                draw.FillPassword(room + used, length);
                room[used + length] = '\n';
                used += length + 1;
            }
            if (linesLeft > 0 && used < size) {
                draw.FillPassword(carried.data(), length);
                carriedNext = size - used; // less than a whole line
                std::memcpy(room + used, carried.data(), carriedNext);
                used = size;
                carrying = true;
            }
        }
        out.Commit(used);
    }
    Wipe(carried);
}

} // namespace

int RunGenerate(const Invocation& invocation, Streams& streams, const RandomSource& bytes) {
    RuleDraw draw(invocation.alphabet, bytes);
    const auto length = static_cast<std::size_t>(invocation.length);
    const auto lines = static_cast<std::uint64_t>(invocation.count);
    if (invocation.alphabet.required == 0)
        WriteDrawnLines(draw, streams.out, length, lines);
    else
        WritePasswordLines(draw, streams.out, length, lines);
    const int status = Finish(streams, ExitStatus::kSuccess);
    if (!invocation.entropy)
        return status;
    return WriteEntropyLine(streams, status,
                            PasswordEntropyBits(invocation.alphabet, invocation.length));
}

} // namespace vaskerel::cli
