// SPDX-License-Identifier: MIT

#pragma once

#include "cli/output.h"
#include "core/generator/drawnumber.h"
#include "core/generator/randomsource.h"
#include "core/securer/secureform.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaskerel::cli {

inline constexpr const char* kProgramName = "vaskerel-cli";

// What the program's exit status tells a script.
namespace ExitStatus {
constexpr int kSuccess = 0;
constexpr int kRefused = 1;     // an empty password
constexpr int kUsage = 2;       // arguments that cannot be taken
constexpr int kInputOutput = 3; // standard input or output failed, or memory ran out
} // namespace ExitStatus

inline constexpr int kDefaultLength = 16;
inline constexpr int kMaxLength = 9999;
inline constexpr std::int64_t kDefaultCount = 1;
// No cap but the type's: output is streamed and memory stays flat however
// many passwords a run makes, and at a line a nanosecond this many would
// take three centuries.
inline constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();

enum class Action { Help, Version, Generate, Secure, Refuse };
enum class Command { None, Generate, Secure };
enum class IfSecure { GoOn, Stop };

// The command line, read: what to do and with which settings.
struct Invocation {
    Action action = Action::Help;
    Command command = Command::None; // whose help, or which command refused
    int length = kDefaultLength;
    std::int64_t count = kDefaultCount;
    SideMode side = SideMode::Both;
    bool report = false;
    IfSecure ifSecure = IfSecure::GoOn;
    // For Action::Refuse: the message, without the program's name. It never
    // repeats an argument of `secure`, which could be a password.
    std::string error;
};

// Reads the arguments that follow the program's name.
Invocation ParseArguments(const std::vector<std::string>& arguments);

// A whole number in decimal digits from 1 to `max`, or nothing for any other
// text (a sign, a space, an exponent, a fraction, nothing, or too many digits).
std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t max);

// Where a run reads and writes.
struct Streams {
    Output& out;
    Output& err;
    // Reads the password from standard input: all of it from a pipe or a
    // file, one line at a terminal. Returns 0 or an errno value, EMSGSIZE
    // for a line too long for a terminal to hold whole.
    std::function<int(std::string&)> readInput;
};

// Where a run's random characters come from: secure draws one at a time,
// as the window does; generate draws many at once from random bytes.
struct Randomness {
    DrawOperation draw = DrawNumber;
    RandomSource bytes = FillRandom;
};

// Runs the program on the arguments that follow its name and returns its
// exit status. Passwords go only to `out`; `err` gets one line per failure.
int Run(const std::vector<std::string>& arguments, Streams& streams,
        const Randomness& randomness = {});

} // namespace vaskerel::cli
