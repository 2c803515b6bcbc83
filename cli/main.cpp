// SPDX-License-Identifier: MIT

#include "cli/cli.h"
#include "cli/output.h"

#include <string>
#include <unistd.h>
#include <vector>

// vaskerel-cli: the suite's generator and securer for terminals and scripts.
int main(int argc, char* argv[]) {
    using namespace vaskerel::cli;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    FdOutput out(STDOUT_FILENO);
    FdOutput err(STDERR_FILENO);
    Streams streams{out, err, [](std::string& text) { return ReadAll(STDIN_FILENO, text); }};
    const int status = Run(arguments, streams, &vaskerel::DrawNumber);
    err.Flush();
    return status;
}
