// SPDX-License-Identifier: MIT

#include "cli/cli.h"
#include "cli/output.h"
#include "platform/processhardening.h"
#include "platform/streams.h"
#include "platform/terminal.h"

#include <string>
#include <vector>

// vaskerel-cli: the suite's generator and securer for terminals and scripts.
int main(int argc, char* argv[]) {
    // Bytes in, bytes out, the warning line below included.
    vaskerel::UseStandardStreamsAsBytes();
    // Before anything else, as in the windows: no core file and no other
    // process ever sees a password this program holds.
    vaskerel::HardenProcessOrWarn(vaskerel::cli::kProgramName);

    using namespace vaskerel::cli;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    FdOutput out(vaskerel::kStandardOutput);
    FdOutput err(vaskerel::kStandardError);
    // A password typed at a terminal is asked for and not echoed; one from a
    // pipe or a file is read whole.
    Streams streams{out, err, [](std::string& text) {
                        return vaskerel::IsTerminal(vaskerel::kStandardInput)
                                   ? ReadPasswordFromTerminal(vaskerel::kStandardInput, text)
                                   : ReadAll(vaskerel::kStandardInput, text);
                    }};
    const int status = Run(arguments, streams);
    // A standard error that takes nothing leaves nowhere to say so; the
    // status stays the run's.
    static_cast<void>(err.Flush());
    return status;
}
