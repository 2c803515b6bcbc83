// SPDX-License-Identifier: MIT

// vaskerel-cli's arguments (cli/cli.h, ParseArguments) against a model of
// their grammar written apart from the options engine:
//   line   := "generate" argument* | "secure" argument* | "--help" any* | "--version" any*
//   option := "--name" | "-n"                         (an option without a value)
//           | "--name=VALUE" | "--name" VALUE | "-nVALUE" | "-n" VALUE
//   group  := "-" flag* ( flag | valued VALUE? )      (short names, as getopt)
//             ("-lud" is "-l -u -d"; "-ln5" and "-ln" "5" are "-l -n 5")
// generate takes one LENGTH operand (a "-5" is one, refused as a length),
// -n COUNT, --bits=N, -l -u -d -s, -x CHARS, --exclude-similar,
// --every-class and --entropy; secure takes --side, --report, --if-secure,
// the same class and exclusion options and --entropy, and no operand.
// "--" ends the options; --help, then --version, win over everything; a
// later option overrides an earlier one, and the exclusions add up. The
// model decides whether the line is taken or refused and what it asks for:
// the command, the length (from LENGTH or from --bits), the count, the
// side, the rule and the characters it leaves, each once, and which classes
// every password must hold; a refusal of secure repeats no argument.
// The input: the arguments, separated by NUL bytes.

#include "cli/cli.h"
#include "core/generator/charactertable.h"
#include "core/generator/siterule.h"
#include "fuzz/fuzzing.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using vaskerel::cli::Action;
using vaskerel::cli::Command;
using vaskerel::cli::IfSecure;
using vaskerel::cli::Invocation;

// What the model expects.
struct Expected {
    Action action = Action::Refuse;
    Command command = Command::None;
    int length = 16;
    std::int64_t count = 1;
    vaskerel::SideMode side = vaskerel::SideMode::Both;
    bool report = false;
    IfSecure ifSecure = IfSecure::GoOn;
    bool entropy = false;
    std::set<char> characters; // empty for the whole table
    bool wholeTable = true;
    unsigned required = 0;
    std::optional<double> bits;
};

bool AllDigits(const std::string& text) {
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A whole number from 1 to `max` in decimal digits alone.
std::optional<std::uint64_t> Whole(const std::string& text, std::uint64_t max) {
    if (!AllDigits(text))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (max - digit) / 10)
            return std::nullopt; // past max, however it goes on
        value = value * 10 + digit;
    }
    if (value < 1)
        return std::nullopt;
    return value;
}

// The bits of --bits: digits, optionally a point and digits; above zero.
bool BitsText(const std::string& text, double& bits) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        if (!AllDigits(text))
            return false;
    } else if (!AllDigits(text.substr(0, point)) || !AllDigits(text.substr(point + 1))) {
        return false;
    }
    bool nonZero = false;
    for (const char c : text)
        nonZero = nonZero || (c >= '1' && c <= '9');
    if (!nonZero)
        return false;
    bits = std::strtod(text.c_str(), nullptr); // the C locale: a point
    return true;
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int ClassOf(char c) {
    return IsLower(c) ? 0 : IsUpper(c) ? 1 : IsDigit(c) ? 2 : 3;
}

// The rule's options as the model reads them.
struct Rule {
    bool classes[4] = {false, false, false, false};
    std::string excluded;
    bool similar = false;
    bool everyClass = false;
};

// The alphabet of a rule, or false when it is refused.
bool Resolve(const Rule& rule, int length, bool lengthKnown, Expected& expected) {
    const bool anyClass = rule.classes[0] || rule.classes[1] || rule.classes[2] || rule.classes[3];
    expected.wholeTable = !anyClass && rule.excluded.empty() && !rule.similar && !rule.everyClass;
    std::set<char> characters;
    int sizes[4] = {0, 0, 0, 0};
    for (const vaskerel::CharacterEntry& entry : vaskerel::CharacterTable) {
        const char c = entry.character;
        if (anyClass && !rule.classes[ClassOf(c)])
            continue;
        if (rule.excluded.find(c) != std::string::npos)
            continue;
        if (rule.similar && std::string("0Oo1lI|").find(c) != std::string::npos)
            continue;
        if (characters.insert(c).second)
            ++sizes[ClassOf(c)];
    }
    if (characters.empty())
        return false;
    unsigned required = 0;
    int classes = 0;
    if (rule.everyClass) {
        for (int c = 0; c < 4; ++c) {
            if (anyClass && !rule.classes[c])
                continue;
            if (sizes[c] == 0)
                return false;
            required |= 1u << c;
            ++classes;
        }
    }
    if (lengthKnown && length < classes)
        return false;
    expected.characters = characters;
    expected.required = required;
    return true;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// One option of a command: a flag or one that takes a value, as written.
struct Read {
    std::string name; // the long name, or "" for an operand, "?" for unknown
    bool missing = false;
    std::string value;
};

// Reads arguments[i] (and the value after it) against the names given: one
// option, or the options of a group of short names in order. An unknown
// one is read as "?" alone, a negative number (where it is an operand) as
// the operand "".
std::vector<Read> ReadOne(const std::vector<std::string>& arguments, std::size_t& i,
                          const std::vector<std::pair<std::string, std::string>>& flags,
                          const std::vector<std::pair<std::string, std::string>>& valued,
                          bool negativeOperands) {
    const std::string& a = arguments[i];
    const auto longOf = [](const std::vector<std::pair<std::string, std::string>>& names,
                           char c) -> std::string {
        for (const auto& [longName, shortName] : names) {
            if (shortName.size() == 2 && shortName[1] == c)
                return longName;
        }
        return "";
    };
    Read read;
    if (a[1] != '-' && (!longOf(flags, a[1]).empty() || !longOf(valued, a[1]).empty())) {
        std::vector<Read> group;
        for (std::size_t at = 1; at < a.size(); ++at) {
            Read one;
            one.name = longOf(flags, a[at]);
            if (!one.name.empty()) {
                group.push_back(one);
                continue;
            }
            one.name = longOf(valued, a[at]);
            if (one.name.empty()) {
                read.name = "?";
                return {read};
            }
            if (at + 1 < a.size())
                one.value = a.substr(at + 1);
            else if (i + 1 < arguments.size())
                one.value = arguments[++i];
            else
                one.missing = true;
            group.push_back(one);
            break;
        }
        return group;
    }
    for (const auto& [longName, shortName] : flags) {
        if (a == longName) {
            read.name = longName;
            return {read};
        }
    }
    for (const auto& [longName, shortName] : valued) {
        if (a == longName) {
            read.name = longName;
            if (i + 1 < arguments.size())
                read.value = arguments[++i];
            else
                read.missing = true;
            return {read};
        }
        if (StartsWith(a, longName + "=")) {
            read.name = longName;
            read.value = a.substr(longName.size() + 1);
            return {read};
        }
    }
    read.name = negativeOperands && IsDigit(a[1]) ? "" : "?";
    return {read};
}

// Takes a class or exclusion option into `rule`; false for any other.
bool RuleOption(const Read& read, Rule& rule) {
    const char* names[] = {"--lower", "--upper", "--digits", "--symbols"};
    for (int c = 0; c < 4; ++c) {
        if (read.name == names[c]) {
            rule.classes[c] = true;
            return true;
        }
    }
    if (read.name == "--exclude") {
        rule.excluded += read.value;
        return true;
    }
    if (read.name == "--exclude-similar") {
        rule.similar = true;
        return true;
    }
    return false;
}

const std::vector<std::pair<std::string, std::string>> kRuleFlags = {
    {"--lower", "-l"},         {"--upper", "-u"}, {"--digits", "-d"}, {"--symbols", "-s"},
    {"--exclude-similar", ""}, {"--entropy", ""}, {"--help", ""},     {"--version", ""}};

Expected Generate(const std::vector<std::string>& arguments) {
    Expected expected;
    expected.command = Command::Generate;
    std::vector<std::pair<std::string, std::string>> flags = kRuleFlags;
    flags.push_back({"--every-class", ""});
    const std::vector<std::pair<std::string, std::string>> valued = {
        {"--number", "-n"}, {"--bits", ""}, {"--exclude", "-x"}};
    bool ended = false;
    bool help = false;
    bool version = false;
    bool problem = false;
    std::vector<std::string> operands;
    std::optional<std::string> count;
    std::optional<std::string> bits;
    Rule rule;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (!ended && a == "--") {
            ended = true;
            continue;
        }
        if (ended || a.size() < 2 || a[0] != '-') {
            operands.push_back(a);
            continue;
        }
        for (const Read& read : ReadOne(arguments, i, flags, valued, true)) {
            if (read.name.empty())
                operands.push_back(a);
            else if (read.name == "?" || read.missing)
                problem = true;
            else if (read.name == "--help")
                help = true;
            else if (read.name == "--version")
                version = true;
            else if (RuleOption(read, rule))
                continue;
            else if (read.name == "--number")
                count = read.value;
            else if (read.name == "--bits")
                bits = read.value;
            else if (read.name == "--every-class")
                rule.everyClass = true;
            else if (read.name == "--entropy")
                expected.entropy = true;
        }
    }
    if (help || version) {
        expected.action = help ? Action::Help : Action::Version;
        return expected;
    }
    if (problem || operands.size() > 1)
        return expected;
    if (!operands.empty()) {
        const auto length = Whole(operands[0], 9999);
        if (!length)
            return expected;
        expected.length = static_cast<int>(*length);
    }
    if (count) {
        const auto value = Whole(*count, 9223372036854775807ull);
        if (!value)
            return expected;
        expected.count = static_cast<std::int64_t>(*value);
    }
    if (bits) {
        double value = 0;
        if (!BitsText(*bits, value) || !operands.empty())
            return expected;
        expected.bits = value;
    }
    if (!Resolve(rule, expected.length, !expected.bits, expected))
        return expected;
    if (expected.bits) {
        // The length that reaches the bits is the core's entropy, not the
        // grammar: taken from it, on the model's own alphabet.
        vaskerel::RuleAlphabet alphabet;
        alphabet.wholeTable = expected.wholeTable;
        alphabet.characters.assign(expected.characters.begin(), expected.characters.end());
        alphabet.required = expected.required;
        for (const char c : alphabet.characters)
            ++alphabet.classSizes[static_cast<std::size_t>(ClassOf(c))];
        const double wanted = *expected.bits > 0 ? *expected.bits : 1e-300;
        const int length = vaskerel::ShortestLengthFor(alphabet, wanted);
        if (length == 0)
            return expected;
        expected.length = length;
    }
    expected.action = Action::Generate;
    return expected;
}

Expected Secure(const std::vector<std::string>& arguments) {
    Expected expected;
    expected.command = Command::Secure;
    std::vector<std::pair<std::string, std::string>> flags = kRuleFlags;
    flags.push_back({"--report", ""});
    const std::vector<std::pair<std::string, std::string>> valued = {
        {"--side", ""}, {"--if-secure", ""}, {"--exclude", "-x"}};
    bool ended = false;
    bool help = false;
    bool version = false;
    bool problem = false;
    Rule rule;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (!ended && a == "--") {
            ended = true;
            continue;
        }
        if (ended || a.size() < 2 || a[0] != '-') {
            problem = true; // the password is never an argument
            continue;
        }
        for (const Read& read : ReadOne(arguments, i, flags, valued, false)) {
            if (read.name == "?" || read.missing)
                problem = true;
            else if (read.name == "--help")
                help = true;
            else if (read.name == "--version")
                version = true;
            else if (RuleOption(read, rule))
                continue;
            else if (read.name == "--report")
                expected.report = true;
            else if (read.name == "--entropy")
                expected.entropy = true;
            else if (read.name == "--side") {
                if (read.value == "left")
                    expected.side = vaskerel::SideMode::Left;
                else if (read.value == "right")
                    expected.side = vaskerel::SideMode::Right;
                else if (read.value == "both")
                    expected.side = vaskerel::SideMode::Both;
                else
                    problem = true;
            } else if (read.name == "--if-secure") {
                if (read.value == "go-on")
                    expected.ifSecure = IfSecure::GoOn;
                else if (read.value == "stop")
                    expected.ifSecure = IfSecure::Stop;
                else
                    problem = true;
            }
        }
    }
    if (help || version) {
        expected.action = help ? Action::Help : Action::Version;
        return expected;
    }
    if (problem || !Resolve(rule, 0, false, expected))
        return expected;
    expected.action = Action::Secure;
    return expected;
}

Expected Model(const std::vector<std::string>& arguments) {
    Expected expected;
    if (arguments.empty())
        return expected;
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (arguments[0] == "generate")
        return Generate(rest);
    if (arguments[0] == "secure")
        return Secure(rest);
    if (arguments[0] == "--help")
        expected.action = Action::Help;
    else if (arguments[0] == "--version")
        expected.action = Action::Version;
    return expected;
}

// Bytes that no message of secure holds: an argument with one of them is
// never repeated, since it could be the password.
bool Telling(const std::string& argument) {
    if (argument.size() < 2)
        return false;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || IsDigit(c) ||
            std::string("!@#$%^&*+=[]{}\\|<>?/~`\"").find(c) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096)
        return 0;
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back().push_back(static_cast<char>(data[i]));
    }
    if (size == 0)
        arguments.clear();

    const Invocation invocation = vaskerel::cli::ParseArguments(arguments);
    const Expected expected = Model(arguments);
    VASKEREL_FUZZ_CHECK(invocation.action == expected.action);
    if (expected.action == Action::Refuse) {
        VASKEREL_FUZZ_CHECK(!invocation.error.empty());
        VASKEREL_FUZZ_CHECK(invocation.error.find('\n') == std::string::npos);
        if (!arguments.empty() && arguments[0] == "secure") {
            VASKEREL_FUZZ_CHECK(invocation.error.rfind("secure: ", 0) == 0);
            for (std::size_t i = 1; i < arguments.size(); ++i) {
                if (Telling(arguments[i]))
                    VASKEREL_FUZZ_CHECK(invocation.error.find(arguments[i]) == std::string::npos);
            }
        }
        return 0;
    }
    if (expected.action == Action::Help || expected.action == Action::Version) {
        VASKEREL_FUZZ_CHECK(invocation.command == expected.command);
        return 0;
    }
    VASKEREL_FUZZ_CHECK(invocation.command == expected.command);
    VASKEREL_FUZZ_CHECK(invocation.entropy == expected.entropy);
    VASKEREL_FUZZ_CHECK(invocation.alphabet.wholeTable == expected.wholeTable);
    VASKEREL_FUZZ_CHECK(invocation.alphabet.required == expected.required);
    const std::set<char> characters(invocation.alphabet.characters.begin(),
                                    invocation.alphabet.characters.end());
    VASKEREL_FUZZ_CHECK(characters.size() == invocation.alphabet.characters.size()); // each once
    VASKEREL_FUZZ_CHECK(characters == expected.characters);
    if (expected.action == Action::Generate) {
        VASKEREL_FUZZ_CHECK(invocation.length == expected.length);
        VASKEREL_FUZZ_CHECK(invocation.count == expected.count);
        if (expected.bits && std::isnormal(*expected.bits))
            VASKEREL_FUZZ_CHECK(invocation.bits == *expected.bits);
        VASKEREL_FUZZ_CHECK((invocation.bits > 0) == expected.bits.has_value());
    } else {
        VASKEREL_FUZZ_CHECK(invocation.side == expected.side);
        VASKEREL_FUZZ_CHECK(invocation.report == expected.report);
        VASKEREL_FUZZ_CHECK(invocation.ifSecure == expected.ifSecure);
    }
    return 0;
}
