// SPDX-License-Identifier: MIT

#include "cli/command.h"

#include <cerrno>
#include <cstring>

namespace vaskerel::cli {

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

} // namespace vaskerel::cli
