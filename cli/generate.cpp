// SPDX-License-Identifier: MIT

#include "cli/generate.h"

#include "core/generator/bulkdraw.h"
#include "core/terminaltext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

namespace vaskerel::cli {

namespace {

constexpr OptionSpec kGenerateOptions[] = {
    {OptionId::Operand, "", "", "LENGTH", "characters in each password, 1 to 9999 (default 16)"},
    {OptionId::Number, "--number", "-n", "COUNT",
     "how many passwords (default 1), from 1 to\n9223372036854775807 (2^63 - 1)"},
    kHelpOption,
    kVersionOption,
};

constexpr CommandSyntax kGenerateSyntax{
    "generate: ",
    false,
    "Usage: vaskerel-cli generate [LENGTH] [-n COUNT]\n"
    "Print COUNT random passwords, one a line, each LENGTH characters long.\n"
    "Every character is one draw from the system's cryptographic random source\n"
    "and one character of the suite's table (letters, digits and 30 symbols).\n"
    "\n",
    kGenerateOptions,
    std::size(kGenerateOptions),
    24,
    "",
    true};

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
    invocation =
        ParseCommand(arguments, kGenerateSyntax, invocation, [&](const Argument& argument) {
            if (argument.option == nullptr)
                operands.push_back(argument.text);
            else if (argument.option->id == OptionId::Number)
                countText = argument.value;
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
    return invocation;
}

// Draws the passwords straight into the output's buffer, filling it whole
// every time: whole lines where they fit, and a line that does not fit is
// carried on in the next buffer.
int RunGenerate(const Invocation& invocation, Streams& streams, const RandomSource& bytes) {
    BulkDraw draw(bytes);
    const auto length = static_cast<std::size_t>(invocation.length);
    auto linesLeft = static_cast<std::uint64_t>(invocation.count);
    std::size_t column = 0; // characters of the current line already written
    while (linesLeft > 0 && !streams.out.Failed()) {
        char* const room = streams.out.Claim();
        const std::size_t size = streams.out.Room();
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
        streams.out.Commit(used);
    }
    return Finish(streams, ExitStatus::kSuccess);
}

} // namespace vaskerel::cli
