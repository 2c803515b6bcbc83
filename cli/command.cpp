// SPDX-License-Identifier: MIT

#include "cli/command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vaskerel::cli {

// Ends a run in a fixed order: Finish flushes the output and settles the status, and
// WriteEntropyLine takes that status, so no strength is reported for passwords that could not be
// written.
void ErrorLine(Output& err, const std::string& message) {
    err.Write(kProgramName);
    err.Write(": ");
    err.Write(message);
    err.Put('\n');
}

int Finish(Streams& streams, int status) {
    if (streams.out.Flush())
        return status;
    if (streams.out.Error() != EPIPE)
        ErrorLine(streams.err, std::string("cannot write standard output: ") +
                                   std::strerror(streams.out.Error()));
    return ExitStatus::kInputOutput;
}

int WriteEntropyLine(Streams& streams, int status, double bits) {
    if (status != ExitStatus::kSuccess)
        return status;
    char line[64];
    // Rounds to a tenth: 95.27 gives "95.3 bits".
    std::snprintf(line, sizeof line, "%.1f bits\n", bits);
    streams.err.Write(line);
    return status;
}

} // namespace vaskerel::cli
