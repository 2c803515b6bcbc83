// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

namespace vaskerel::testing {

// Where a program started by RunProgram reads its standard input from.
enum class InputFrom {
    Pipe,       // a pipe that is fed `input` and then closed
    File,       // a file that holds `input`, as in `program < file`
    NullDevice, // /dev/null or NUL, as in `program < NUL`
    Path        // the file or folder named by `input`, as in `program < /`
};

struct Launch {
    std::vector<std::string> arguments;
    std::string input;
    InputFrom from = InputFrom::Pipe;
    // Standard output goes to the null device instead of the test.
    bool outputToNullDevice = false;
    // The reading end of standard output is closed as soon as one line has
    // arrived, as `| head -1` does. Where there are signals the program
    // starts with SIGPIPE ignored, as on a system without them, so that the
    // program's own handling of the closed pipe shows.
    bool leaveAfterFirstLine = false;
    // Where there are signals: the program keeps SIGPIPE's default action
    // all the same, so that a reader that leaves ends it by the signal.
    bool sigpipeDefault = false;
};

struct Finished {
    bool exited = false; // false: ended by a signal, or still running after a minute
    int status = -1;     // the exit status when `exited`, else the signal that ended it
    std::string out;
    std::string err;
};

// Runs `program` with `launch.arguments` and collects both of its outputs.
// One file for each system (run_program_posix.cpp, run_program_windows.cpp);
// the build picks it.
Finished RunProgram(const std::string& program, const Launch& launch);

// Replaces the calling process, a child that a test forked, with `program`
// and `arguments`; the child ends with status 127 if it cannot. In a cross
// build the target's programs run through the build's emulator, qemu-user,
// and so does this one. Where there is fork (run_program_posix.cpp) alone.
[[noreturn]] void ExecProgram(const std::string& program,
                              const std::vector<std::string>& arguments);

} // namespace vaskerel::testing
