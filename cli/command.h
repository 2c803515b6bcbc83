// SPDX-License-Identifier: MIT

#pragma once

#include "cli/output.h"
#include "core/generator/drawnumber.h"
#include "core/generator/randomsource.h"
#include "core/generator/siterule.h"
#include "core/securer/secureform.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace vaskerel::cli {

// What every command of vaskerel-cli shares: what the command line asks
// for, where a run reads and writes, and how it ends.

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
    // The characters to draw from, as the class and exclusion options ask,
    // and the alphabet they resolve to (the whole table when none is given).
    SiteRule rule;
    RuleAlphabet alphabet;
    // For generate: the strength asked for in place of a length (0 when
    // none is), which `length` then reaches.
    double bits = 0;
    // Whether the strength is written on standard error after the output.
    bool entropy = false;
    // For Action::Refuse: the message, without the program's name. It never
    // repeats an argument of `secure`, which could be a password.
    std::string error;
};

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

// Writes "vaskerel-cli: MESSAGE" as one line on `err`.
void ErrorLine(Output& err, const std::string& message);

// Flushes standard output and returns `status`, or kInputOutput with a line
// that tells why the output failed. A reader that went away (a closed pipe)
// is no news to anyone, so that ends quietly.
[[nodiscard]] int Finish(Streams& streams, int status);

// For --entropy, after a run that ended with `status`: on success, the
// strength `bits` as one line on standard error, "95.3 bits" (a tenth of a
// bit, nothing else on the line); after a failure, nothing. Returns `status`.
[[nodiscard]] int WriteEntropyLine(Streams& streams, int status, double bits);

} // namespace vaskerel::cli
